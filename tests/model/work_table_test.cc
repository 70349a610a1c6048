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
