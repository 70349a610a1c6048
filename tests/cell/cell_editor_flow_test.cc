#include <gtest/gtest.h>

#include <filesystem>
#include "cell/cell_editor.h"

#include "core/text.h"
#include "support/file_size_limit.h"
#include "support/flow_fixture.h"
#include "support/system_traits.h"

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
      {"a  b", "a\r\nb\r\n", "a  b"},  // saved unchanged: the cell stays as it was
      {"a  b",
       "\xEF\xBB\xBF"
       "a\nb",
       "a  b"},  // the same lines, other line ends
      {"a  b", "a\r\nc\r\n", "a  c  "},
      {"", " \r\n", ""},  // an empty cell, its blank line saved as it was
      {"", "new\r\n", "new  "},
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

// A TERM or HUP while the editor runs: the edit is stored, then the program ends.
TEST_F(CellEditorTest, AskedToEndWhileTheEditorRunsEndsOnceTheEditIsStored) {
  fixture.openTable({{"Name", "Text"}, {"row", "old"}});
  fixture.processes.onEdit = [this](const std::string& file) {
    writeFile(file, "MY EDIT\r\n");
    fixture.processes.askedToEnd = true;
    return 0;
  };
  Session& s = fixture.start("");
  s.state.cursorRow = 2;
  s.state.cursorColumn = 2;
  WorkTable& table = fixture.workTable();
  EXPECT_EQ(fixture.run([&table](Session& session) { CellEditor(session, table); }), 143);
  EXPECT_EQ(readWorkTable(2)[1][1], "MY EDIT  ");
}

TEST_F(CellEditorTest, Utf8TableGoesToTheEditorAndBackAsItIs) {
  // A stray byte too: a copy keeps it, where a conversion would make it "?".
  const std::string cell =
      "\xC4\x8D"
      "a\xC5\xA1"
      "a \xE6\xB1\x89 \xFF";
  fixture.openTable({{"Name", "Text"}, {"row", cell}});
  fixture.state.codePage = "65001";
  fixture.processes.onEdit = [&](const std::string& file) {
    given.push_back(fileText(file));
    return 0;  // saved unchanged
  };
  Session& s = fixture.start(keys("x x x x"));
  s.state.cursorRow = 2;
  s.state.cursorColumn = 2;
  CellEditor(s, fixture.workTable());
  ASSERT_EQ(given.size(), 1u);
  EXPECT_TRUE(contains(given[0], cell)) << given[0];
  EXPECT_EQ(readWorkTable(2)[1][1], cell);  // unchanged: byte for byte
  for (const auto& call : fixture.processes.calls) EXPECT_FALSE(contains(call, "convertcp"));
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

// Regression: under code page 54936 a document within the limit in UTF-8 was stored at up
// to twice the size, and the next rewrite cut it at the reader's item limit.
TEST_F(CellEditorTest, TheLimitHoldsForTheBytesStoredInTheTablesCodePage) {
  if (!testing::systemConverts(54936)) GTEST_SKIP() << "the system cannot convert GB18030";
  std::string arabic;
  for (int i = 0; i < 1900; ++i) arabic += "\xD8\xA8";  // U+0628: 2 bytes here, 4 in GB18030
  fixture.openTable({{"a", "b"}, {"1", "2"}, {"3", "4"}});
  fixture.state.codePage = "54936";
  EXPECT_EQ(edit(2, 2, {arabic + "END\r\n", "short END\r\n"}), "short END  ");
  EXPECT_EQ(editorRuns, 2u);
  EXPECT_TRUE(
      fixture.transcript().contains("The document is too large.\n"
                                    "Max number of characters allowed = 4000.\n"
                                    "Number of characters in the document =  7605\n"));
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[1], arabic + "END\r\n");  // reopened on the text as saved

  // The largest document that fits survives the next rewrite whole.
  std::string fits;
  for (int i = 0; i < 999; ++i) fits += "\xD8\xA8";  // 3996 bytes stored
  fixture.openTable({{"a", "b"}, {"1", "2"}, {"3", "4"}});
  fixture.state.codePage = "54936";
  const std::string stored = edit(2, 2, {fits + "EN\r\n"});
  EXPECT_EQ(stored.size(), 4000u);
  ASSERT_EQ(fixture.workTable().replaceRows(3, 0, {Row{"new", "row"}}), std::nullopt);
  EXPECT_EQ(readWorkTable(2)[1][1], stored);
}

// Regression: UTF-8 text in a table opened under code page 1252 ("\xC3\x81" for "Á") came
// back from an editor that changed nothing as C3 3F, since 0x81 is no character there.
TEST_F(CellEditorTest, ADocumentThatComesBackUnchangedLeavesTheCellByteForByte) {
  std::string everyByte =
      "\xC3\x81ngel Garc\xC3\xAD"
      "a  x  ";
  for (int byte = 0x80; byte <= 0xFF; ++byte) everyByte += static_cast<char>(byte);
  everyByte += "  1. a  3. b ";
  for (const char* codePage :
       {"1250", "1251", "1252", "1253", "1254", "1255", "1256", "1257", "1258", "54936", "65001"}) {
    SCOPED_TRACE(codePage);
    if (std::string(codePage) == "54936" && !testing::systemConverts(54936)) continue;
    fixture.openTable({{"Name", "Text"}, {"row", everyByte}});
    fixture.state.codePage = codePage;
    const std::string before = fileText("wrk_01.txt");
    std::size_t runs = 0;
    fixture.processes.onEdit = [&](const std::string&) {
      ++runs;
      return 0;  // the editor quits without saving
    };
    Session& s = fixture.start(keys("x x x x"));
    s.state.cursorRow = 2;
    s.state.cursorColumn = 2;
    CellEditor(s, fixture.workTable());
    EXPECT_EQ(runs, 1u);
    EXPECT_EQ(fileText("wrk_01.txt"), before);
  }
}

// The converter's warning of characters it could not show in the editor is followed by a
// wait, so that the editor does not cover it unread.
TEST_F(CellEditorTest, AWarningOfTheConverterWaitsForAKeyBeforeTheEditor) {
  for (const bool unconvertible : {true, false}) {
    SCOPED_TRACE(unconvertible);
    fixture.openTable({{"Name", "Text"}, {"row", unconvertible ? "\xC3\x81" : "\xC3"}});
    fixture.state.codePage = "1252";
    edit(2, 2, {"changed\r\n"});
    EXPECT_EQ(fixture.transcript().contains("<...> any key to continue\n"), unconvertible);
  }
}

// Regression: characters that the table's code page lacks were stored as "?".
TEST_F(CellEditorTest, CharactersTheCodePageLacksReopenTheEditor) {
  fixture.openTable({{"Name", "Text"}, {"row", "old"}});  // code page 1250
  // U+015D and U+4E2D are not in 1250, the euro sign and U+010D are.
  const std::string lacking = "\xC5\x9D \xE2\x82\xAC \xE4\xB8\xAD \xC5\x9D \xC4\x8D\r\n";
  EXPECT_EQ(edit(2, 2, {lacking, "\xE2\x82\xAC \xC4\x8D\r\n"}), "\x80 \xE8  ");
  EXPECT_EQ(editorRuns, 2u);
  EXPECT_TRUE(fixture.transcript().contains(
      "The document holds characters that code page 1250 does not have:\n"
      "\xC5\x9D \xE4\xB8\xAD\n"
      "They would be stored as \"?\".\n"
      "The document needs to be rearranged.\n\n"
      "<...> any key to continue, rearranged\n"));
  ASSERT_EQ(given.size(), 2u);
  EXPECT_TRUE(contains(given[1], "\xC5\x9D"));  // reopened on the text as saved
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

// Regression: the notice came, and the typed text was thrown away.
TEST_F(CellEditorTest, AYearAtTheStartOfATextBelowTheMarkerReopensTheEditorOnIt) {
  for (const int column : {1, 2}) {
    SCOPED_TRACE(column);
    fixture.openTable(tableWithCalendar());
    EXPECT_EQ(edit(7, column, {"2025 plans for the year\r\n", "plans for 2025\r\n"}),
              "plans for 2025  ");
    EXPECT_EQ(editorRuns, 2u);
    EXPECT_TRUE(fixture.transcript().containsInOrder(
        {"Danger of duplication of dates.", "<...> any key to continue\n"}));
    ASSERT_EQ(given.size(), 2u);
    EXPECT_TRUE(contains(given[1], "2025 plans for the year")) << given[1];
  }
  fixture.openTable(tableWithCalendar());
  EXPECT_EQ(edit(2, 2, {"2025 plans\r\n"}), "2025 plans  ");  // above the marker
  EXPECT_EQ(editorRuns, 1u);
}

TEST_F(CellEditorTest, AYearRefusedBelowTheMarkerThenTheOldTextAgainKeepsTheCell) {
  fixture.openTable(tableWithCalendar());
  const std::string before = fileText("wrk_01.txt");
  std::size_t call = 0;
  std::string original;
  fixture.processes.onEdit = [&](const std::string& file) {
    if (call++ == 0) {
      original = fileText(file);
      writeFile(file, "2025 plans\r\n");
    } else {
      writeFile(file, original);  // the user puts the cell's text back
    }
    return 0;
  };
  Session& s = fixture.start(keys("x x x x"));
  s.state.cursorRow = 7;
  s.state.cursorColumn = 2;
  CellEditor(s, fixture.workTable());
  EXPECT_EQ(call, 2u);
  EXPECT_EQ(fileText("wrk_01.txt"), before);
}

// Regression: under UTF-8 a byte sequence that is no character (C0 AF) was named as a
// character the code page lacks, and the editor opened again each time.
TEST_F(CellEditorTest, BytesThatAreNoUtf8GoToTheEditorAndBackUnderUtf8) {
  fixture.openTable({{"Name", "Text"}, {"row", "\xC0\xAF"}});
  fixture.state.codePage = "65001";
  fixture.processes.onEdit = [&](const std::string& file) {
    std::string text = fileText(file);
    given.push_back(text);
    writeFile(file, text.substr(0, text.find("\r\n")) + " appended\r\n");
    return 0;
  };
  Session& s = fixture.start(keys("x x x x"));
  s.state.cursorRow = 2;
  s.state.cursorColumn = 2;
  CellEditor(s, fixture.workTable());
  ASSERT_EQ(given.size(), 1u);
  EXPECT_TRUE(contains(given[0], "\xC0\xAF")) << given[0];
  EXPECT_EQ(readWorkTable(2)[1][1], "\xC0\xAF appended  ");
  EXPECT_FALSE(fixture.transcript().contains("does not have"));
  EXPECT_FALSE(fixture.transcript().contains("<...> any key"));
}

// Regression: a document that could not be written was reported as a convertcp failure.
TEST_F(CellEditorTest, ADocumentThatCannotBeWrittenIsReportedWithItsCause) {
  fixture.openTable({{"Name", "Text"}, {"row", "keep me"}});
  std::filesystem::create_directory("cell.edit.txt");  // in the way of the document
  EXPECT_EQ(edit(2, 2, {"changed\r\n"}), "keep me");
  EXPECT_EQ(editorRuns, 0u);
  EXPECT_TRUE(
      fixture.transcript().contains("The cell document could not be prepared: cannot "
                                    "replace cell.edit.txt: Is a directory."));
  EXPECT_FALSE(fixture.transcript().contains("convertcp"));
}

// Regression: when the table could not be rewritten after an edit, the message did not say
// where the user's text was, and blamed the disk's free space whatever the cause.
TEST_F(CellEditorTest, AFailedRewriteSaysWhereTheEditedTextIs) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  std::vector<Row> rows{{"Name", "Text"}};
  for (int i = 0; i < 200; ++i) rows.push_back({"row", "a cell of some length"});
  fixture.openTable(rows);
  const std::string before = fileText("wrk_01.txt");
  fixture.processes.onEdit = [](const std::string& file) {
    writeFile(file, "my new text\r\n");
    return 0;
  };
  Session& s = fixture.start(keys("x"));
  s.state.cursorRow = 2;
  s.state.cursorColumn = 2;
  {
    const testing::FileSizeLimit fullDisk(2000);  // the cell files fit, the table does not
    CellEditor(s, fixture.workTable());
  }
  EXPECT_EQ(fileText("wrk_01.txt"), before);
  EXPECT_TRUE(
      fixture.transcript().contains("Nothing was changed. Check the free space of the "
                                    "disk.\nYour text is still in \"cell.edit.in.txt\"."));
  EXPECT_TRUE(contains(fileText("cell.edit.in.txt"), "my new text"));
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
