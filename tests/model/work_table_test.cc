#include "model/work_table.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FileSizeLimit;
using testing::fileText;
using testing::readWorkTable;
using testing::writeFile;
using testing::writeWorkTable;

std::vector<Row> numbered(int rows) {
  std::vector<Row> table{{"Name", "Note"}};
  for (int i = 2; i <= rows; ++i) table.push_back({"r" + std::to_string(i), "n"});
  return table;
}

Row blankRow() {
  return {"", ""};
}

// Every row read through the table's index equals the row read from the file in order.
void expectIndexMatchesFile(WorkTable& table) {
  const std::vector<Row> rows = readWorkTable(table.columnCount());
  ASSERT_EQ(table.rowCount(), static_cast<int>(rows.size()));
  Row row;
  for (int number = rows.size(); number >= 1; number -= 37) {
    ASSERT_TRUE(table.readRow(number, row)) << number;
    EXPECT_EQ(row, rows[static_cast<std::size_t>(number - 1)]) << number;
  }
  if (!rows.empty()) {
    ASSERT_TRUE(table.readRow(1, row));
    EXPECT_EQ(row, rows.front());
  }
}

TEST(WorkTable, ReplacedRowsTakeTheirPlaceAndTheIndexStaysValid) {
  struct Case {
    const char* name;
    int first;
    int count;
    int newRows;
  };
  // 1000 rows span several index checkpoints; changes land before, on and after them.
  const Case cases[] = {
      {"insert under row 1", 2, 0, 3},   {"insert far down", 700, 0, 600},
      {"replace one row", 500, 1, 1},    {"delete a range", 200, 400, 0},
      {"delete to the end", 990, 11, 0}, {"append", 1001, 0, 2},
      {"exchange two rows", 256, 2, 2},  {"replace the first row", 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScopedWorkDir dir;
    std::vector<Row> expected = numbered(1000);
    writeWorkTable(expected);
    WorkTable table(2);
    std::vector<Row> rows;
    for (int i = 0; i < c.newRows; ++i) rows.push_back({"new" + std::to_string(i), ""});
    ASSERT_EQ(table.replaceRows(c.first, c.count, rows), std::nullopt);

    expected.erase(expected.begin() + (c.first - 1), expected.begin() + (c.first - 1 + c.count));
    expected.insert(expected.begin() + (c.first - 1), rows.begin(), rows.end());
    EXPECT_EQ(readWorkTable(2), expected);
    expectIndexMatchesFile(table);
    EXPECT_EQ(fileText(WorkTable::kNextFile), fileText(WorkTable::kFile));

    // A second change on top of the first goes through the index kept by the first.
    const int middle = table.rowCount() / 2;
    ASSERT_EQ(table.replaceRows(middle, 1, std::vector<Row>{}), std::nullopt);
    expected.erase(expected.begin() + (middle - 1));
    EXPECT_EQ(table.rowCount(), static_cast<int>(expected.size()));
    expectIndexMatchesFile(table);
  }
}

TEST(WorkTable, ItsIndexHoldsThroughChangeAfterChange) {
  // Changes that follow one another split the index into runs and move them; every row
  // stays where a reading of the file finds it.
  testing::ScopedWorkDir dir;
  writeWorkTable(numbered(400));
  WorkTable table(2);
  struct Change {
    int first, count, newRows;
  };
  const Change changes[] = {{200, 0, 3},  {17, 1, 1},   {50, 40, 0},  {1, 0, 20},
                            {300, 5, 40}, {33, 0, 1},   {2, 16, 0},   {380, 0, 17},
                            {100, 1, 0},  {201, 0, 50}, {120, 200, 2}};
  int label = 0;
  for (const Change& c : changes) {
    std::vector<Row> rows;
    for (int i = 0; i < c.newRows; ++i) rows.push_back({"new" + std::to_string(++label), ""});
    ASSERT_EQ(table.replaceRows(c.first, c.count, rows), std::nullopt);
    const std::vector<Row> file = readWorkTable(2);
    ASSERT_EQ(table.rowCount(), static_cast<int>(file.size()));
    Row row;
    for (int number = table.rowCount(); number >= 1; --number) {
      ASSERT_TRUE(table.readRow(number, row)) << number;
      ASSERT_EQ(row, file[static_cast<std::size_t>(number - 1)]) << number;
    }
  }
}

TEST(WorkTable, RowsAppendedAfterARowCutShortCompleteIt) {
  testing::ScopedWorkDir dir;
  writeFile(WorkTable::kFile, "\"a\"\r\n\"b\"\r\n\"c\"");  // three items, two columns, no line end
  WorkTable table(2);
  ASSERT_EQ(table.rowCount(), 2);
  ASSERT_EQ(table.replaceRows(3, 0, {blankRow()}), std::nullopt);
  EXPECT_EQ(readWorkTable(2), (std::vector<Row>{{"a", "b"}, {"c", ""}, {"", ""}}));
  expectIndexMatchesFile(table);
}

TEST(WorkTable, EveryRowRewrittenIntoANewColumnCount) {
  testing::ScopedWorkDir dir;
  writeWorkTable(numbered(600));
  WorkTable table(2);
  ASSERT_EQ(table.rewriteRows(3,
                              [](int number, const Row& row, Row& out) {
                                out = {row[0], number == 1 ? "Added" : " ", row[1]};
                              }),
            std::nullopt);
  EXPECT_EQ(table.columnCount(), 3);
  const auto rows = readWorkTable(3);
  ASSERT_EQ(rows.size(), 600u);
  EXPECT_EQ(rows[0], (Row{"Name", "Added", "Note"}));
  EXPECT_EQ(rows[599], (Row{"r600", " ", "n"}));
  expectIndexMatchesFile(table);
}

// The rows of the work file as the table reads them, in order.
std::vector<Row> rowsOf(WorkTable& table) {
  std::vector<Row> rows;
  Row row;
  table.seekRow(1);
  while (table.readNext(row)) rows.push_back(row);
  return rows;
}

// What a table keeps of its calendar rows equals what a table opened on the file finds.
void expectCalendarLikeAFreshReading(WorkTable& table) {
  WorkTable fresh(table.columnCount());
  const CalendarRows& kept = table.calendarRows();
  const CalendarRows& read = fresh.calendarRows();
  ASSERT_EQ(kept.rowCount(), read.rowCount());
  EXPECT_EQ(kept.firstMarker(), read.firstMarker());
  EXPECT_EQ(kept.lastMarker(), read.lastMarker());
  for (int row = 1; row <= read.rowCount(); ++row) {
    EXPECT_EQ(kept.isYearRow(row), read.isYearRow(row)) << row;
    EXPECT_EQ(kept.markerAtOrAbove(row), read.markerAtOrAbove(row)) << row;
  }
}

// A column goes in or out of the items as the reader cuts them, whatever the layout of the
// bytes: each row reads as before with the cell added or taken out, and the row index and
// the calendar rows that the pass keeps are those of a fresh reading.
TEST(WorkTable, AColumnSplicedIntoTheBytesOfEveryRowMovesOnlyThatColumn) {
  std::string plain;
  for (int row = 1; row <= 40; ++row) {
    const std::string first = row == 5   ? "Calendar 2024"
                              : row > 5  ? "2024.01." + std::to_string(row)
                              : row == 1 ? "Date"
                                         : "r" + std::to_string(row);
    plain += quotedItem(first) + "\r\n\"b\"\r\n\"c" + std::to_string(row) + "\"\r\n";
  }
  // Items on one line, without quotes, with blanks around them, one right after another,
  // a lone CR, an unquoted item longer than the reader keeps, and a last row cut short
  // inside an item whose closing quote never comes.
  const std::string odd =
      "\"Name\",\"Kind\",\"Note\"\r\nCalendar 2024, x ,y\n"
      "  \"2024.01.01\"\t,\"Mo\"\r\n\"z\"\r\"ab\"cd,e\r\n,,\r\n" +
      std::string(kItemLimit + 50, 'x') + ",\"f\"  \"g\"\r\n\"last\",\"cut";
  struct Splice {
    const char* name;
    bool insert;
    int column;
  };
  const Splice splices[] = {{"insert first", true, 1},  {"insert second", true, 2},
                            {"append", true, 4},        {"insert far right", true, 9},
                            {"delete first", false, 1}, {"delete middle", false, 2},
                            {"delete last", false, 3}};
  for (const std::string& bytes : {plain, odd}) {
    for (const auto& splice : splices) {
      SCOPED_TRACE(splice.name);
      testing::ScopedWorkDir dir;
      writeFile(WorkTable::kFile, bytes);
      WorkTable table(3);
      table.calendarRows();  // known before the change, kept through it
      std::vector<Row> expected = rowsOf(table);
      for (std::size_t i = 0; i < expected.size(); ++i) {
        Row& row = expected[i];
        const auto at = row.begin() + std::min(splice.column - 1, 3);
        if (splice.insert) row.insert(at, i == 0 ? "New" : " ");
        if (!splice.insert) row.erase(at);
      }
      const auto failure = splice.insert ? table.insertColumn(splice.column, "New", " ")
                                         : table.deleteColumn(splice.column);
      ASSERT_EQ(failure, std::nullopt);
      EXPECT_EQ(table.columnCount(), splice.insert ? 4 : 2);
      EXPECT_EQ(readWorkTable(table.columnCount()), expected);
      expectIndexMatchesFile(table);
      expectCalendarLikeAFreshReading(table);
    }
  }
}

TEST(WorkTable, TheOnlyColumnOrOneThatIsNotThereIsNotDeleted) {
  testing::ScopedWorkDir dir;
  writeWorkTable({{"a"}, {"b"}});
  const std::string before = fileText(WorkTable::kFile);
  WorkTable table(1);
  EXPECT_NE(table.deleteColumn(1), std::nullopt);
  EXPECT_NE(table.deleteColumn(2), std::nullopt);
  EXPECT_EQ(fileText(WorkTable::kFile), before);
  EXPECT_EQ(table.columnCount(), 1);
}

TEST(WorkTable, ARowOfTheWrongSizeOrACellTooLongIsAnErrorAndChangesNothing) {
  testing::ScopedWorkDir dir;
  writeWorkTable(numbered(5));
  const std::string before = fileText(WorkTable::kFile);
  WorkTable table(2);
  EXPECT_NE(table.replaceRows(2, 1, {Row{"only one cell"}}), std::nullopt);
  EXPECT_NE(table.replaceRows(2, 0, [](WorkTableWriter& out) { out.writeItem("half a row"); }),
            std::nullopt);
  EXPECT_NE(table.rewriteRows(2, [](int, const Row&, Row& out) { out.push_back("extra"); }),
            std::nullopt);
  // A cell the reader would cut is refused rather than stored cut.
  const std::string tooLong(kItemLimit + 1, 'x');
  EXPECT_NE(table.replaceRows(2, 1, {Row{tooLong, "n"}}), std::nullopt);
  EXPECT_NE(table.replaceRows(2, 0, [&](WorkTableWriter& out) { out.writeItemPair(tooLong, ""); }),
            std::nullopt);
  EXPECT_EQ(fileText(WorkTable::kFile), before);
  EXPECT_EQ(table.rowCount(), 5);
}

TEST(WorkTable, AFullDiskLeavesTheWorkTableWhole) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  testing::ScopedWorkDir dir;
  std::vector<Row> rows = numbered(50);
  writeWorkTable(rows);
  const std::string before = fileText(WorkTable::kFile);
  WorkTable table(2);
  std::optional<Failure> failure;
  {
    const FileSizeLimit fullDisk(before.size());  // the doubled table does not fit
    failure = table.replaceRows(2, 0, rows);
  }
  EXPECT_NE(failure, std::nullopt);
  EXPECT_EQ(fileText(WorkTable::kFile), before);
  EXPECT_EQ(table.rowCount(), 50);
  for (const auto& name : listFiles(".")) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
  }
}

}  // namespace
}  // namespace vorkal
