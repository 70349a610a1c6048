#include "cell/cell_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::keys;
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
  CellViewerTest() { fixture.openTable(tableWithCalendar()); }

  // Views the cell at (row, column) on the key script `script` (see keys()).
  Session& view(int row, int column, const std::string& script) {
    Session& s = fixture.start(keys(script));
    s.state.rowCount = 6;
    s.state.columnNames = {"Date", "Note", "More"};
    s.state.cursorRow = row;
    s.state.cursorColumn = column;
    CellViewer(s, fixture.workTable());
    return s;
  }

  FlowFixture fixture;
};

TEST_F(CellViewerTest, ShowsTheDocumentUnderAHeaderThatMarksTheEdges) {
  view(2, 1, "q");
  EXPECT_TRUE(fixture.transcript().contains(
      "\n" + std::string(79, '=') +
      "\n"
      "line =  2     column =  1   Date          |<--\n"
      "\n"
      "plain\n" +
      std::string(79, '-') +
      "\n"
      "<arrow/1>right  <arrow/2>left  <arrow/3>down  <arrow/4>up\n"
      "<Enter> edit, <b> browser, <...> any other key to continue\n"));
  view(2, 3, "q");
  EXPECT_TRUE(fixture.transcript().contains("line =  2     column =  3   More          -->|\n"));
  view(2, 2, "q");
  EXPECT_TRUE(fixture.transcript().contains("line =  2     column =  2   Note\n\na\nb\n"));
}

// Regression: the viewer printed the document and the column name raw.
TEST_F(CellViewerTest, ControlBytesShowAsMarks) {
  fixture.openTable({{"Na\x1b]0;x\x07me", "Text"}, {"\x1b[2Jred\tx\by", "n"}});
  Session& s = fixture.start(keys("q"), {40, 25});
  s.state.rowCount = 2;
  s.state.columnNames = {"Na\x1b]0;x\x07me", "Text"};
  s.state.cursorRow = 2;
  s.state.cursorColumn = 1;
  CellViewer(s, fixture.workTable());
  const auto transcript = fixture.transcript();
  EXPECT_TRUE(transcript.contains("Na?]0;x?me"));
  EXPECT_TRUE(transcript.contains("\n?[2Jred?x?y\n"));
  EXPECT_FALSE(transcript.contains("\x1b"));
}

// Regression: the viewer drew its rules for the width the grid had read at its start.
TEST_F(CellViewerTest, AResizedTerminalGetsRulesOfItsNewWidthOnTheNextView) {
  Session& s = fixture.start(keys("3 q"), {40, 25});
  fixture.console->resizeAfterKeys(1, {20, 25});
  s.state.rowCount = 6;
  s.state.columnNames = {"Date", "Note", "More"};
  s.state.cursorRow = 2;
  s.state.cursorColumn = 2;
  CellViewer(s, fixture.workTable());
  EXPECT_TRUE(fixture.transcript().containsInOrder(
      {std::string(39, '=') + "\n", std::string(19, '=') + "\n" + "line =  3"}));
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
      {2, 1, "3 <down> q", 4, 1},    {2, 1, "4 <up> q", 2, 1},  // never above row 2
      {6, 1, "3 3 q", 6, 1},                                    // never below the last row
      {2, 1, "1 <right> 1 q", 2, 3}, {2, 2, "2 2 <left> q", 2, 1},
      {2, 1, "<pgup>", 2, 1},  // an extended key with no move ends it too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Session& s = view(c.row, c.column, c.keys);
    EXPECT_EQ(s.state.cursorRow, c.endRow);
    EXPECT_EQ(s.state.cursorColumn, c.endColumn);
  }
}

TEST_F(CellViewerTest, CalendarRowsAreShownButProtected) {
  const std::string before = fileText("wrk_01.txt");
  for (int row : {4, 5}) {
    SCOPED_TRACE(row);
    view(row, 2, "<enter> b q");
    EXPECT_FALSE(fixture.transcript().contains("<Enter> edit"));
    EXPECT_TRUE(fixture.transcript().contains("\n<...> any other key to continue\n"));
    // Enter neither opens the editor nor touches the work table.
    for (const auto& call : fixture.processes.calls) EXPECT_FALSE(call.starts_with("editor"));
    EXPECT_EQ(fileText("wrk_01.txt"), before);
  }
}

TEST_F(CellViewerTest, EnterEditsTheCellAndTheNextViewShowsIt) {
  fixture.processes.onEdit = [](const std::string& file) {
    writeFile(file, "new\r\ntext\r\n");
    return 0;
  };
  view(3, 2, "<enter> q");
  EXPECT_EQ(readWorkTable(3)[2][1], "new  text  ");
  EXPECT_TRUE(fixture.transcript().contains("\nnew\ntext\n"));
}

// Regression: an arrow that answered the wait after a too large document moved the viewer
// to another cell; the key of the view is Enter, which shows the same cell again.
TEST_F(CellViewerTest, AnArrowAnsweringTheTooLargeWaitDoesNotMove) {
  int edits = 0;
  fixture.processes.onEdit = [&edits](const std::string& file) {
    writeFile(file, ++edits == 1 ? std::string(4001, 'x') + "\r\n" : "fits\r\n");
    return 0;
  };
  Session& s = view(3, 2, "<enter> <right> q");
  EXPECT_EQ(edits, 2);
  EXPECT_TRUE(fixture.transcript().contains("The document is too large."));
  EXPECT_EQ(readWorkTable(3)[2][1], "fits  ");
  EXPECT_EQ(s.state.cursorRow, 3);
  EXPECT_EQ(s.state.cursorColumn, 2);
}

TEST_F(CellViewerTest, AYearInTheFirstCellBelowTheMarkerIsDropped) {
  fixture.processes.onEdit = [](const std::string& file) {
    writeFile(file, "2025 plans\r\n");
    return 0;
  };
  view(6, 1, "<enter> x q");
  EXPECT_EQ(readWorkTable(3)[5][0], "note");
  EXPECT_TRUE(fixture.transcript().contains("Danger of duplication of dates."));
  view(6, 2, "<enter> q");  // the same text in another column is stored
  EXPECT_EQ(readWorkTable(3)[5][1], "2025 plans  ");
}

TEST_F(CellViewerTest, FileManagerOpensTheWorkingDirectory) {
  Session& s = view(2, 1, "b q");
  const auto& calls = fixture.processes.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "file-manager " + s.state.workDir), calls.end());
  EXPECT_FALSE(fixture.transcript().contains("No file manager"));
}

// Regression: "b" with no file manager to start showed nothing.
TEST_F(CellViewerTest, AFileManagerThatCannotStartIsNamedOnTheNextViewOnly) {
  fixture.processes.fileManagerStarts = false;
  view(2, 1, "b 3 q");
  const std::string notice =
      "No file manager could be started: VORKAL_FILE_MANAGER names the one to use.\n";
  const auto transcript = fixture.transcript();
  EXPECT_TRUE(transcript.containsInOrder(
      {"line =  2", "any other key to continue\n" + notice, "line =  3"}));
  // The view after the next key no longer says it.
  EXPECT_EQ(transcript.text().find(notice), transcript.text().rfind(notice));
}

// On a terminal the help is wrapped at the blanks to the width, so that a narrow terminal
// keeps the view's last lines on screen; a script gets the lines as they are.
TEST_F(CellViewerTest, HelpLinesAreWrappedToTheTerminalWidthOnlyOnATerminal) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched);
    Session& s = fixture.start(keys("q"), {30, 25});
    fixture.console->setWatched(watched);
    s.state.rowCount = 6;
    s.state.columnNames = {"Date", "Note", "More"};
    s.state.cursorRow = 2;
    s.state.cursorColumn = 2;
    CellViewer(s, fixture.workTable());
    const auto transcript = fixture.transcript();
    if (watched) {
      EXPECT_TRUE(transcript.contains(std::string(29, '-') + "\n"
                                                             "<arrow/1>right  <arrow/2>left\n"
                                                             "<arrow/3>down  <arrow/4>up\n"
                                                             "<Enter> edit, <b> browser,\n"
                                                             "<...> any other key to\n"
                                                             "continue\n"))
          << transcript.text();
    } else {
      EXPECT_TRUE(
          transcript.contains("<arrow/1>right  <arrow/2>left  <arrow/3>down  <arrow/4>up\n"
                              "<Enter> edit, <b> browser, <...> any other key to continue\n"));
    }
  }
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
  EXPECT_TRUE(testing::Transcript(fileText("cell.edit_indent.htm"))
                  .contains("<pre>\r\n\xC4\x86"
                            "evap\r\n</pre>"));
  EXPECT_TRUE(
      fixture.transcript().contains("\n\xC6"
                                    "evap\n"));
}

}  // namespace
}  // namespace vorkal
