#include "cell/cell_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::readWorkTable;
using testing::writeFile;

std::vector<Row> tableWithCalendar() {
  return {{"Date", "Note", "More"},
          {"plain", "a  b", "c"},
          {"second", "d", "e"},
          {"Calendar 2024 (do not delete, do not copy, do not modify)", "", ""},
          {"2024.01.01  ", "Mon", ""},
          {"note", "x", "y"}};
}

class CellViewerTest : public ::testing::Test {
 protected:
  Session& view(int row, int column, const std::string& keys) {
    fixture.openTable(tableWithCalendar());
    Session& s = fixture.start(keys);
    s.state.rowCount = 6;
    s.state.consoleColumns = 40;
    s.state.columnNames = {"Date", "Note", "More"};
    s.state.cursorRow = row;
    s.state.cursorColumn = column;
    s.state.editMode = "anything";
    CellViewer(s, fixture.workTable());
    return s;
  }

  FlowFixture fixture;
};

TEST_F(CellViewerTest, ShowsTheDocumentUnderAHeaderThatMarksTheEdges) {
  view(2, 1, "q");
  const std::string& out = fixture.console->transcript();
  EXPECT_NE(out.find("\n" + std::string(39, '=') +
                     "\n"
                     "line =  2     column =  1   Date          |<--\n"
                     "\n"
                     "plain\n" +
                     std::string(39, '-') +
                     "\n"
                     "<arrow/1>right  <arrow/2>left  <arrow/3>down  <arrow/4>up\n"
                     "<Enter> edit, <b> browser, <...> any other key to continue\n"),
            std::string::npos);
  view(2, 3, "q");
  EXPECT_NE(fixture.console->transcript().find("line =  2     column =  3   More          -->|\n"),
            std::string::npos);
  view(2, 2, "q");
  EXPECT_NE(fixture.console->transcript().find("line =  2     column =  2   Note\n\na\nb\n"),
            std::string::npos);
}

TEST_F(CellViewerTest, MovesStayWithinTheTableAndAnyOtherKeyEnds) {
  struct Case {
    int row;
    int column;
    std::string keys;
    int endRow;
    int endColumn;
  };
  const Case cases[] = {
      {2, 1, "3\x1b[Bq", 4, 1},  {2, 1, "4\x1b[Aq", 2, 1},  // never above row 2
      {6, 1, "33q", 6, 1},                                  // never below the last row
      {2, 1, "1\x1b[C1q", 2, 3}, {2, 2, "22\x1b[Dq", 2, 1},
      {2, 1, "\x1b[5~", 2, 1},  // an extended key with no move ends it too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Session& s = view(c.row, c.column, c.keys);
    EXPECT_EQ(s.state.cursorRow, c.endRow);
    EXPECT_EQ(s.state.cursorColumn, c.endColumn);
    EXPECT_EQ(s.state.editMode, "");
  }
}

TEST_F(CellViewerTest, CalendarRowsAreShownButProtected) {
  for (int row : {4, 5}) {
    SCOPED_TRACE(row);
    const std::string before = fileText("wrk_01.txt");
    view(row, 2, "\rbq");
    const std::string& out = fixture.console->transcript();
    EXPECT_EQ(out.find("<Enter> edit"), std::string::npos);
    EXPECT_NE(out.find("\n<...> any other key to continue\n"), std::string::npos);
    for (const auto& call : fixture.processes.calls) {
      EXPECT_EQ(call.rfind("editor", 0), std::string::npos) << call;
    }
  }
}

TEST_F(CellViewerTest, EnterEditsTheCellAndTheNextViewShowsIt) {
  fixture.processes.onEdit = [](const std::string& file) {
    writeFile(file, "new\r\ntext\r\n");
    return 0;
  };
  view(3, 2, "\rq");
  EXPECT_EQ(readWorkTable(3)[2][1], "new  text  ");
  EXPECT_NE(fixture.console->transcript().find("\nnew\ntext\n"), std::string::npos);
}

TEST_F(CellViewerTest, AYearInTheFirstCellBelowTheMarkerIsDropped) {
  fixture.processes.onEdit = [](const std::string& file) {
    writeFile(file, "2025 plans\r\n");
    return 0;
  };
  view(6, 1, "\rxq");
  EXPECT_EQ(readWorkTable(3)[5][0], "note");
  EXPECT_NE(fixture.console->transcript().find("Danger of duplication of dates."),
            std::string::npos);
  view(6, 2, "\rq");  // the same text in another column is stored
  EXPECT_EQ(readWorkTable(3)[5][1], "2025 plans  ");
}

TEST_F(CellViewerTest, FileManagerOpensTheWorkingDirectory) {
  Session& s = view(2, 1, "bq");
  const auto& calls = fixture.processes.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "file-manager " + s.state.workDir), calls.end());
}

// The page of a viewed cell declares UTF-8, so it must hold UTF-8 (it held the code-page
// bytes, shown as replacement characters); the console keeps the code page.
TEST(CellViewerPage, IsUtf8InsideWhileTheConsoleShowsTheCodePage) {
  FlowFixture fixture;
  fixture.openTable({{"Name"},
                     {"\xC6"
                      "evap"}});  // code page 1250: "Ć"
  Session& s = fixture.start("q");
  s.state.rowCount = 2;
  s.state.columnNames = {"Name"};
  s.state.cursorRow = 2;
  s.state.cursorColumn = 1;
  CellViewer(s, fixture.workTable());
  const std::string page = fileText("cell.edit_indent.htm");
  EXPECT_NE(page.find("<pre>\r\n\xC4\x86"
                      "evap\r\n</pre>"),
            std::string::npos);
  EXPECT_NE(fixture.console->transcript().find("\n\xC6"
                                               "evap\n"),
            std::string::npos);
}

}  // namespace
}  // namespace vorkal
