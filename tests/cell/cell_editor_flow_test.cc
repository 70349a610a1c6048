#include <gtest/gtest.h>

#include "cell/cell_editor.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::keys;
using testing::readWorkTable;
using testing::writeFile;

// A table with a calendar: the marker is row 4, row 6 a date row, row 7 a note row.
std::vector<Row> tableWithCalendar() {
  return {{"Date", "Note"}, {"plain", "a  b"},
          {"", ""},         {"Calendar 2024 (do not delete, do not copy, do not modify)", ""},
          {"", ""},         {"2024.01.01  ", "Mon"},
          {"note", "x"}};
}

class CellEditorTest : public ::testing::Test {
 protected:
  // Edits the cell at (row, column) and returns the stored cell; the fake editor records
  // what it was given and replaces the file with the next of `saves` (UTF-8, CR LF), the
  // last one again when they run out.
  std::string edit(int row, int column, const std::vector<std::string>& saves) {
    std::size_t call = 0;
    given.clear();
    fixture.processes.onEdit = [&, saves](const std::string& file) {
      given.push_back(fileText(file));
      writeFile(file, saves[std::min(call++, saves.size() - 1)]);
      return 0;
    };
    Session& s = fixture.start(keys("x x x x"));  // any key past each notice
    s.state.cursorRow = row;
    s.state.cursorColumn = column;
    CellEditor(s, fixture.workTable());
    editorRuns = call;
    return readWorkTable(
        2)[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }

  FlowFixture fixture;
  std::vector<std::string> given;
  std::size_t editorRuns = 0;
};

TEST_F(CellEditorTest, DocumentsComeBackAsCellTexts) {
  struct Case {
    std::string cell;
    std::string saved;  // what the editor leaves in the file
    std::string stored;
  };
  const Case cases[] = {
      {"a  b", "a\r\nb\r\n", "a  b  "},  // saved unchanged
      {"", " \r\n", "  "},               // an empty cell
      {"old", "first\r\n  second line  \r\n", "first  second line  "},
      {"x", "1. Goals\r\n3. Budget\r\n", "1. Goals  2. Budget  "},  // renumbered
      {"x", "a;b \"quoted\"\r\n", "a,b 'quoted'  "},
      {"x", "\xEF\xBB\xBFwith a mark\r\n", "with a mark  "},  // BOM dropped
      {"x", "\xC4\x8D\x65\xC5\xA1\r\n", "\xE8\x65\x9A  "},    // UTF-8 in, 1250 out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    fixture.openTable({{"Name", "Text"}, {"row", c.cell}});
    EXPECT_EQ(edit(2, 2, {c.saved}), c.stored);
  }
}

TEST_F(CellEditorTest, EditorReceivesTheLaidOutDocumentInUtf8) {
  fixture.openTable({{"Name", "Text"},
                     {"row",
                      "\xE8"
                      "aj  2. x  1.1 y"}});
  edit(2, 2, {"z\r\n"});
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0],
            "\xC4\x8D"
            "aj\r\n    2. x\r\n        2.1 y\r\n");
}

TEST_F(CellEditorTest, DocumentsOverTheLimitReopenTheEditor) {
  const std::string fits(3998, 'x');     // 3998 + two blanks = 4000 bytes
  const std::string tooLong(3999, 'x');  // 4001 bytes
  fixture.openTable({{"Name", "Text"}, {"row", "old"}});
  EXPECT_EQ(edit(2, 2, {fits + "\r\n"}), fits + "  ");
  EXPECT_EQ(editorRuns, 1u);

  fixture.openTable({{"Name", "Text"}, {"row", "old"}});
  EXPECT_EQ(edit(2, 2, {tooLong + "\r\n", "short\r\n"}), "short  ");
  EXPECT_EQ(editorRuns, 2u);
  EXPECT_TRUE(
      fixture.transcript().contains("The document is too large.\n"
                                    "Max number of characters allowed = 4000.\n"
                                    "Number of characters in the document =  4001\n"));
  // The editor reopens on the document as it was last saved.
  ASSERT_EQ(given.size(), 2u);
  EXPECT_TRUE(given[1] == tooLong + "\r\n");
}

TEST_F(CellEditorTest, LettersOutsideAsciiCountAsTheirUtf8Bytes) {
  std::string twoByteLetters;
  for (int i = 0; i < 2000; ++i) twoByteLetters += "\xC4\x8D";  // 4000 + 2 bytes
  fixture.openTable({{"Name", "Text"}, {"row", "old"}});
  edit(2, 2, {twoByteLetters + "\r\n", "ok\r\n"});
  EXPECT_EQ(editorRuns, 2u);
}

TEST_F(CellEditorTest, CalendarMarkerAndDateRowsAreRefusedBeforeTheEditorOpens) {
  for (int row : {4, 6}) {
    SCOPED_TRACE(row);
    fixture.openTable(tableWithCalendar());
    const std::string before = fileText("wrk_01.txt");
    edit(row, 2, {"changed\r\n"});
    EXPECT_EQ(editorRuns, 0u);
    EXPECT_EQ(fileText("wrk_01.txt"), before);
    EXPECT_TRUE(fixture.transcript().contains("Danger of duplication of dates."));
  }
}

TEST_F(CellEditorTest, AYearAtTheStartOfATextBelowTheMarkerKeepsTheOldText) {
  fixture.openTable(tableWithCalendar());
  EXPECT_EQ(edit(7, 2, {"2025 plans\r\n"}), "x");
  EXPECT_TRUE(fixture.transcript().contains("Danger of duplication of dates."));
  fixture.openTable(tableWithCalendar());
  EXPECT_EQ(edit(2, 2, {"2025 plans\r\n"}), "2025 plans  ");  // above the marker
}

TEST_F(CellEditorTest, AFailingEditorLeavesTheCellAsItWas) {
  fixture.openTable({{"Name", "Text"}, {"row", "keep me"}});
  fixture.processes.onEdit = [](const std::string&) { return 127; };
  Session& s = fixture.start("x");
  s.state.cursorRow = 2;
  s.state.cursorColumn = 2;
  CellEditor(s, fixture.workTable());
  EXPECT_EQ(readWorkTable(2)[1][1], "keep me");
  EXPECT_TRUE(fixture.transcript().contains("The editor could not be started"));
}

}  // namespace
}  // namespace vorkal
