/*
 * Loads table files into the work table and checks the cells, the session state, the work files
 * and the messages that result. Loading treats the file as one run of fields and cuts it into rows
 * as long as the last line, which most expectations here rest on. Tests go through a whole
 * session, or call LoadTableFile directly when they need the marks it returns, which let a
 * WorkTable find rows without reading the file first. Scripts passed to the fixture supply the key
 * that a message waits for.
 */
#include "model/table_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/load_table.h"
#include "platform/files.h"
#include "support/flow_fixture.h"
#include "support/system_traits.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::readWorkTable;
using testing::writeFile;

TEST(LoadTable, CutsFieldsIntoRowsOfTheLastLinesFieldCount) {
  struct Case {
    const char* name;
    std::string table;
    int columnCount;
    std::vector<Row> rows;
  };
  // The last line alone sets the width. In the regrouping case a, b, c, 1, 2, 3, x, y are eight
  // fields in rows of two, hence four rows; in the completed case seven fields leave one cell
  // over, which is filled with an empty one. A final empty line counts as a line of one empty
  // field, so it makes the table one column wide.
  const Case cases[] = {
      {"three by three",
       "a;b;c\r\n1;2;3\r\n4;5;6\r\n",
       3,
       {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}}},
      {"trailing separator is an empty field",
       "a;b;\r\n1;2;\r\n",
       3,
       {{"a", "b", ""}, {"1", "2", ""}}},
      {"final empty line gives one column",
       "a;b\r\nc;d\r\n\r\n",
       1,
       {{"a"}, {"b"}, {"c"}, {"d"}, {""}}},
      {"shorter last line regroups the others",
       "a;b;c\r\n1;2;3\r\nx;y\r\n",
       2,
       {{"a", "b"}, {"c", "1"}, {"2", "3"}, {"x", "y"}}},
      {"last row completed with empty cells",
       "a;b\r\n1;2;3\r\n4;5\r\n",
       2,
       {{"a", "b"}, {"1", "2"}, {"3", "4"}, {"5", ""}}},
      {"quotes become apostrophes", "say \"hi\";\"\r\n", 2, {{"say 'hi'", "'"}}},
      {"lone CR and lone LF end lines", "a;b\rc;d\ne;f", 2, {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"commas and outer spaces kept",
       "  lead;trail  ; a, b \r\n",
       3,
       {{"  lead", "trail  ", " a, b "}}},
      {"empty file", "", 0, {}},
      {"byte-order mark dropped",
       "\xEF\xBB\xBF"
       "Date;Note\r\n",
       2,
       {{"Date", "Note"}}},
      {"only a byte-order mark", "\xEF\xBB\xBF", 0, {}},
      {"a mark later on is text", "a;\xEF\xBB\xBF\r\n", 2, {{"a", "\xEF\xBB\xBF"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture;
    Session& s = fixture.start("");
    fixture.loadTable(c.table);
    EXPECT_EQ(s.state.columnCount, c.columnCount);
    EXPECT_EQ(readWorkTable(c.columnCount), c.rows);
  }
}

TEST(LoadTable, WritesFieldFileItsCopyAndOneItemPerLine) {
  FlowFixture fixture;
  fixture.start("");
  fixture.loadTable("a;\"b\"\r\n\r\n");
  // Each record is line, field and quoted text, both numbers counted from 1. The empty second line
  // still yields a field, 2,1. The work table file holds the same items without their numbers.
  const std::string fields = "1,1,\"a\"\r\n1,2,\"'b'\"\r\n2,1,\"\"\r\n";
  EXPECT_EQ(fileText(kFieldFile), fields);
  EXPECT_EQ(fileText(kFieldCopyFile), fields);
  EXPECT_EQ(fileText(WorkTable::kFile), "\"a\"\r\n\"'b'\"\r\n\"\"\r\n");
}

TEST(LoadTable, EmptyOrMissingTableGivesEmptyWorkTable) {
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "empty file" : "missing file");
    FlowFixture fixture;
    Session& s = fixture.start("");
    // Items from an earlier table must be gone after the load; without them a load that wrote
    // nothing could not be told from one that emptied the file.
    writeFile(WorkTable::kFile, "\"left over\"\r\n");
    if (exists) writeFile("t.csv", "");
    s.state.chosenTable = "t.csv";
    LoadTable(s);
    EXPECT_EQ(s.state.columnCount, 0);
    EXPECT_TRUE(s.state.columnNames.empty());
    EXPECT_TRUE(fileExists(WorkTable::kFile));
    EXPECT_EQ(fileText(WorkTable::kFile), "");
    // A missing table file is treated just as an empty one, with no message to the user.
    EXPECT_EQ(fixture.transcript().text(), "");
  }
}

TEST(LoadTable, SetsTheOpenTablesState) {
  FlowFixture fixture;
  Session& s = fixture.start("", {100, 30});
  writeFile("Plan.CSV", "a;b\r\n");
  s.state.chosenTable = "Plan.CSV";
  // Five names and one width from another table: both lists must be resized to the two columns
  // loaded and their old contents cleared, the width cap of 9 going back to 0.
  s.state.columnNames = {"old", "names", "of", "another", "table"};
  s.state.columnWidths = {{9}};
  LoadTable(s);
  // The state keeps the name in lower case, whatever the case of the file on disk.
  EXPECT_EQ(s.state.tableName, "plan.csv");
  EXPECT_EQ(s.state.consoleColumns, 100);
  EXPECT_EQ(s.state.consoleRows, 30);
  EXPECT_EQ(s.state.rowNumberWidth, 7);
  EXPECT_EQ(s.state.columnNames, std::vector<std::string>(2));
  ASSERT_EQ(s.state.columnWidths.size(), 2u);
  EXPECT_EQ(s.state.columnWidths[0].maxWidthCap, 0);
}

TEST(LoadTable, FindsTheTableFileWhateverTheCaseOfItsName) {
  FlowFixture fixture;
  Session& s = fixture.start("");
  writeFile("Plan.csv", "x;y\r\n");
  s.state.chosenTable = "PLAN.CSV";
  LoadTable(s);
  EXPECT_EQ(s.state.tableName, "plan.csv");
  EXPECT_EQ(readWorkTable(2), (std::vector<Row>{{"x", "y"}}));
}

TEST(ResolveTableFile, PrefersTheExactNameThenAnyCase) {
  testing::ScopedWorkDir dir;
  // Where case is ignored, plan.csv and PLAN.csv would be one file and the cases below could not
  // be set up.
  if (!testing::fileNamesAreCaseSensitive()) GTEST_SKIP() << "file names differ by case alone";
  writeFile("plan.csv", "");
  writeFile("PLAN.csv", "");
  writeFile("Notes.csv", "");
  // A name that matches no file, the empty one included, comes back unchanged, so the caller still
  // has to cope with a file that does not exist.
  const struct {
    const char* chosen;
    const char* file;
  } cases[] = {
      {"plan.csv", "plan.csv"},
      {"PLAN.csv", "PLAN.csv"},
      {"Plan.CSV", "PLAN.csv"},  // two candidates: always the same one
      {"notes.csv", "Notes.csv"},
      {"missing.csv", "missing.csv"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(resolveTableFile(c.chosen), c.file);
  }
}

TEST(LoadTable, LongFieldKeepsTheFollowingCellsInTheirColumns) {
  FlowFixture fixture;
  Session& s = fixture.start("x");  // the key past the word on the cut
  // Only the text of the field is cut. The separators after it still count, so b and c stay in
  // columns 2 and 3 of the same row.
  fixture.loadTable("h1;h2;h3\r\n" + std::string(kItemLimit + 1000, 'x') + ";b;c\r\nd;e;f\r\n");
  ASSERT_EQ(s.state.columnCount, 3);
  const std::vector<Row> expected = {
      {"h1", "h2", "h3"}, {std::string(kItemLimit, 'x'), "b", "c"}, {"d", "e", "f"}};
  EXPECT_EQ(readWorkTable(3), expected);
}

// Regression: a field cut at loading lost its end at the next save with no word said.
TEST(LoadTable, SaysHowManyCellsWereCutAndWhereTheFirstIs) {
  // One byte over the limit, the shortest field that is cut; the last case checks that a field of
  // exactly the limit passes without a word.
  const std::string longField(kItemLimit + 1, 'x');
  struct Case {
    const char* name;
    std::string table;
    std::string said;  // "" when nothing is to be said
  };
  const Case cases[] = {
      {"two cut, the first in row 2, column 3",
       "a;b;c\r\n1;2;" + longField + "\r\n" + longField + ";5;6\r\n",
       "2 cell(s) longer than 4096 bytes were cut (first: row 2, column 3); the table file is "
       "unchanged.\n\n<...> any key to continue\n"},
      // The cells are regrouped into rows of the last line's field count: the place is the
      // grid's.
      {"regrouped", "a;b;c;" + longField + "\r\n1;2\r\n",
       "1 cell(s) longer than 4096 bytes were cut (first: row 2, column 2); the table file is "
       "unchanged.\n"},
      {"a field of exactly the limit", "a;" + std::string(kItemLimit, 'x') + "\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture;
    // The cut message waits for a key, so a script is needed just in the cases that expect one.
    fixture.start(c.said.empty() ? "" : "x");
    fixture.loadTable(c.table);
    const auto transcript = fixture.transcript();
    if (c.said.empty()) {
      EXPECT_FALSE(transcript.contains("were cut"));
    } else {
      EXPECT_TRUE(transcript.contains(c.said)) << transcript.text();
    }
    EXPECT_EQ(fileText("t.csv"), c.table);
  }
}

// Regression: under code page 54936 the cut could leave the first byte of a character.
TEST(LoadTable, CutsLongFieldsBetweenCharactersOfTheCodePage) {
  std::string twoByteLetters = "a";  // puts a lead byte at the last place an item has
  while (twoByteLetters.size() <= kItemLimit) twoByteLetters += "\xB0\xA1";
  FlowFixture fixture;
  Session& s = fixture.start("x");
  // Must be set before the load, which picks the place of the cut by it.
  s.state.codePage = "54936";
  fixture.loadTable("h\r\n" + twoByteLetters + "\r\n");
  // After the single a, each letter starts at an odd offset, so one has its first byte at offset
  // kItemLimit - 1. Keeping it would split the letter, so the item ends one byte short of the
  // limit. Row 1 is the header h, hence index 1.
  EXPECT_EQ(readWorkTable(1)[1][0], twoByteLetters.substr(0, kItemLimit - 1));
}

TEST(LoadTable, LoadsAFiveMegabyteLine) {
  FlowFixture fixture;
  Session& s = fixture.start("x");
  // Just the limit's worth of the five million bytes is kept, yet z must still be found as the
  // third cell, so the reader has to run through the rest of the field to its separator.
  fixture.loadTable("a;b;c\r\na;" + std::string(5'000'000, 'y') + ";z\r\n");
  ASSERT_EQ(s.state.columnCount, 3);
  const std::vector<Row> expected = {{"a", "b", "c"}, {"a", std::string(kItemLimit, 'y'), "z"}};
  EXPECT_EQ(readWorkTable(3), expected);
}

TEST(LoadTable, LoadsALineOfFiftyThousandFields) {
  constexpr int kFields = 50'000;
  std::string line;
  // Names run from c1 to c50000, so the first and last cells checked below show that no field was
  // lost or shifted.
  for (int i = 1; i <= kFields; ++i) line += (i > 1 ? ";c" : "c") + std::to_string(i);
  FlowFixture fixture;
  Session& s = fixture.start("");
  fixture.loadTable(line + "\r\n" + line + "\r\n");
  ASSERT_EQ(s.state.columnCount, kFields);
  EXPECT_EQ(s.state.columnNames.size(), static_cast<std::size_t>(kFields));
  const auto rows = readWorkTable(kFields);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], "c1");
  EXPECT_EQ(rows[1][kFields - 1], "c50000");
}

TEST(LoadTable, ItsItemMarksIndexTheWorkTableAsReadingItWould) {
  // Row counts around the index's step of 16 rows, column counts that do and do not divide
  // it, and a last line that regroups every row before it.
  for (const int lines : {1, 15, 16, 17, 33, 100}) {
    for (const int columns : {1, 3, 16, 17}) {
      SCOPED_TRACE(std::to_string(lines) + " lines of " + std::to_string(columns) + " fields");
      std::string table;
      for (int line = 1; line <= lines; ++line) {
        const int fields = line == lines ? columns : columns + line % 3;
        for (int field = 1; field <= fields; ++field) {
          table += (field > 1 ? ";" : "") + std::to_string(line) + "." + std::to_string(field);
          if (line % 5 == 0) table += " \"quoted\"";
        }
        table += "\r\n";
      }
      testing::ScopedWorkDir dir;
      writeFile("t.csv", table);
      LoadResult loaded = LoadTableFile("t.csv");
      ASSERT_EQ(loaded.columnCount, columns);
      // Both tables read the same work table file: this one finds its rows through the marks made
      // while loading, the other works them out for itself. The marks are moved out, so
      // loaded.marks must not be used after this.
      WorkTable marked(columns, std::move(loaded.marks));
      WorkTable read(columns);
      ASSERT_EQ(marked.rowCount(), read.rowCount());
      Row fromMarks;
      Row fromReading;
      // Going from the last row up keeps the reads from simply following on from one another, so
      // each row has to be located by its number.
      for (int row = read.rowCount(); row >= 1; --row) {
        ASSERT_TRUE(marked.readRow(row, fromMarks));
        ASSERT_TRUE(read.readRow(row, fromReading));
        ASSERT_EQ(fromMarks, fromReading) << "row " << row;
      }
    }
  }
}

TEST(LoadTable, ItsMarksGrowWithTheRowsNotTheItems) {
  // One mark for every 16 rows, whatever the column count: ten million rows must not take
  // a mark for every 16 cells.
  for (const int columns : {1, 4, 40}) {
    SCOPED_TRACE(std::to_string(columns) + " columns");
    std::string table;
    for (int line = 1; line <= 100; ++line) {
      for (int field = 1; field <= columns; ++field) table += (field > 1 ? ";x" : "x");
      table += "\r\n";
    }
    testing::ScopedWorkDir dir;
    writeFile("t.csv", table);
    LoadResult loaded = LoadTableFile("t.csv");
    // 100 rows with a mark at every 16th from row 1 on give 99 / 16 + 1 = 7. With 40 columns there
    // are 4,000 items and still 7 marks.
    EXPECT_EQ(loaded.marks.markCount, 7);  // rows 1, 17, ..., 97
    EXPECT_EQ(loaded.marks.rows.size(), 7u);
    EXPECT_EQ(loaded.marks.rowLength, columns);
  }
}

TEST(LoadTable, WorkFileThatCannotBeWrittenShowsWhyAndLoadsEmpty) {
  FlowFixture fixture;
  Session& s = fixture.start("x");
  // A directory in the field file's place cannot be replaced by the new field file.
  makeDirectory(std::string(kFieldFile) + "/inside");
  // Leftovers of another table, here and in the state below. When the load fails they must be
  // cleared, or the old items would be shown under the new table's name.
  writeFile(WorkTable::kFile, "\"another table\"\r\n");
  s.state.columnCount = 1;  // still set from the other table
  s.state.columnNames = {"another"};
  fixture.loadTable("a;b\r\n");
  EXPECT_TRUE(fixture.transcript().contains("could not be written"));
  EXPECT_TRUE(fixture.transcript().contains("it is opened as an empty table"));
  EXPECT_EQ(s.state.columnCount, 0);
  EXPECT_TRUE(s.state.columnNames.empty());
  EXPECT_EQ(fileText(WorkTable::kFile), "");
  // A failed load must not touch the user's own file.
  EXPECT_EQ(fileText("t.csv"), "a;b\r\n");
}

}  // namespace
}  // namespace vorkal
