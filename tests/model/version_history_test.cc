/*
 * Checks that undo and redo bring the work table's file back byte for byte, together with a column
 * count and row index that fit it. A test writes a small table, opens a WorkTable on it and often
 * saves the file's text after each change, to compare with what later steps restore. A successful
 * change puts the version before it on the undo side; undo moves a step to the redo side, and a
 * new change empties that side. The scoped directory comes first in each test that touches files,
 * because the kept files are looked for in the current directory.
 */
#include "model/version_history.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/work_table.h"
#include "platform/files.h"
#include "support/file_size_limit.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using Side = VersionHistory::Side;
using testing::fileText;
using testing::readWorkTable;
using testing::writeWorkTable;

// Row 1 is the header, so data row i, counted from 0, is table row i + 2, and lettered(5) makes
// six rows. Past 26 data rows the first cell runs on from 'z' into other byte values; up to the 40
// used here, none is a quote, a comma or a line end.
std::vector<Row> lettered(int dataRows) {
  std::vector<Row> rows{{"Name", "Note"}};
  for (int i = 0; i < dataRows; ++i) rows.push_back({std::string(1, char('a' + i)), "n"});
  return rows;
}

// Looks at the directory instead of asking the history, so a file left behind shows even when
// count() is right.
std::vector<std::string> keptFiles() {
  std::vector<std::string> kept;
  for (const auto& name : listFiles(".")) {
    if (isKeptVersionFile(name)) kept.push_back(name);
  }
  return kept;
}

// The indexed rows agree with the file, row by row.
void expectIndexMatchesFile(WorkTable& table) {
  // Read from the file in order, without the table's index, as the reference.
  const std::vector<Row> rows = readWorkTable(table.columnCount());
  // The loop below uses the table's count to index rows, so a mismatch has to stop here. A failed
  // ASSERT leaves only this helper; the test that called it goes on.
  ASSERT_EQ(table.rowCount(), static_cast<int>(rows.size()));
  Row row;
  for (int number = 1; number <= table.rowCount(); ++number) {
    ASSERT_TRUE(table.readRow(number, row));
    EXPECT_EQ(row, rows[static_cast<std::size_t>(number - 1)]) << number;
  }
}

TEST(VersionHistory, KeptVersionNames) {
  // A kept name has one or more digits, and nothing else, between its prefix and a final .txt. A
  // temporary name that goes on after .txt is not a version.
  const struct {
    const char* name;
    bool kept;
  } cases[] = {
      {"f_undo_01.txt", true},  {"f_redo_123.txt", true},        {"f_undo_.txt", false},
      {"f_undo_01.csv", false}, {"f_undo_0x.txt", false},        {"f_20240315_090507.csv", false},
      {"wrk_01.txt", false},    {"f_undo_01.txt.tmp1_2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isKeptVersionFile(c.name), c.kept) << c.name;
  }
}

TEST(VersionHistory, UndoAndRedoWalkEveryVersionBothWays) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(40));
  WorkTable table(2);
  // Every form of change: rows replaced, inserted, deleted, appended, and every row
  // rewritten into another column count.
  const std::vector<std::function<std::optional<Failure>()>> changes{
      [&] {
        return table.replaceRows(3, 1, std::vector<Row>{{"edited", "x"}});
      },
      [&] {
        return table.replaceRows(20, 0, std::vector<Row>(30, Row{"new", ""}));
      },
      [&] { return table.replaceRows(5, 10, std::vector<Row>{}); },
      [&] {
        // rowCount() is read when the lambda runs, not when the list is built: the table has 61
        // rows by then, so the new one is row 62.
        return table.replaceRows(table.rowCount() + 1, 0, std::vector<Row>{{"end", ""}});
      },
      [&] {
        // The copy relies on out arriving with its cells in place: it fills the first two and
        // leaves the third as it came.
        return table.rewriteRows(3, [](int, const Row& row, Row& out) {
          std::copy(row.begin(), row.end(), out.begin());
        });
      },
  };
  // versions[n] is the file after n changes, and columns runs beside it. The row counts are 41,
  // 41, 71, 61, 62 and 62; only version 5 has three columns.
  std::vector<std::string> versions{fileText(WorkTable::kFile)};
  std::vector<int> columns{2};
  for (const auto& change : changes) {
    ASSERT_EQ(change(), std::nullopt);
    versions.push_back(fileText(WorkTable::kFile));
    columns.push_back(table.columnCount());
  }
  EXPECT_EQ(table.history().count(Side::undo), 5);

  // The table stands at version 5, so the first undo must reach version 4. That step also goes
  // from three columns back to two, which the bytes alone would not prove.
  for (int level = 4; level >= 0; --level) {
    SCOPED_TRACE("undo to version " + std::to_string(level));
    ASSERT_TRUE(table.undo().done);
    EXPECT_EQ(fileText(WorkTable::kFile), versions[static_cast<std::size_t>(level)]);
    EXPECT_EQ(table.columnCount(), columns[static_cast<std::size_t>(level)]);
    expectIndexMatchesFile(table);
  }
  // With nothing left to undo, the step is not done but carries no failure, so a caller can tell
  // the end of the history from an error.
  const WorkTable::VersionStep none = table.undo();
  EXPECT_FALSE(none.done);
  EXPECT_EQ(none.failure, std::nullopt);
  EXPECT_EQ(fileText(WorkTable::kFile), versions.front());

  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("redo to version " + std::to_string(level));
    ASSERT_TRUE(table.redo().done);
    EXPECT_EQ(fileText(WorkTable::kFile), versions[static_cast<std::size_t>(level)]);
    EXPECT_EQ(table.columnCount(), columns[static_cast<std::size_t>(level)]);
    expectIndexMatchesFile(table);
  }
  EXPECT_FALSE(table.redo().done);
  // Six versions need only five files: the one now in the work file is not kept a second time.
  EXPECT_EQ(keptFiles().size(), 5u);

  // The table keeps working after the steps: a change goes through the restored index.
  ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"a", "b", "c"}}), std::nullopt);
  expectIndexMatchesFile(table);
}

TEST(VersionHistory, ANewChangeDropsWhatCouldBeRedone) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(5));
  WorkTable table(2);
  ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"one", ""}}), std::nullopt);
  ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"two", ""}}), std::nullopt);
  ASSERT_TRUE(table.undo().done);
  ASSERT_EQ(table.history().count(Side::redo), 1);
  ASSERT_EQ(table.replaceRows(3, 1, std::vector<Row>{{"three", ""}}), std::nullopt);
  EXPECT_EQ(table.history().count(Side::redo), 0);
  EXPECT_FALSE(table.redo().done);
  // Index 1 is table row 2. It holds "one" because the change to row 3 was made on the undone
  // table, not on "two".
  EXPECT_EQ(readWorkTable(2)[1], (Row{"one", ""}));
  EXPECT_EQ(keptFiles().size(), 2u);  // the original and the "one" version
}

TEST(VersionHistory, EachStepTellsItsChangeAndItsFirstRow) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(6));
  WorkTable table(2);
  table.describeNextChange("row 4 moved up");
  // Rows 3 and 4 hold "b" and "c"; writing them back in the other order is the move described.
  ASSERT_EQ(table.replaceRows(3, 2, std::vector<Row>{{"c", "n"}, {"b", "n"}}), std::nullopt);
  // A change without a description still gets one; a description left by a change that
  // failed is not taken by the next one.
  table.describeNextChange("never written");
  // A column count of 0 is refused, so this call adds no version to the history.
  ASSERT_NE(table.rewriteRows(0, [](int, const Row&, Row&) {}), std::nullopt);
  ASSERT_EQ(table.rewriteRows(2, [](int, const Row& row, Row& out) { out = row; }), std::nullopt);
  ASSERT_EQ(table.replaceRows(table.rowCount() + 1, 0, std::vector<Row>{{"z", ""}}), std::nullopt);

  // Newest first, as undo walks. The append followed a header and six data rows, hence row 8; the
  // rewrite covers the whole table, hence row 1; the exchange began at row 3.
  const struct {
    const char* description;
    int firstRow;
  } expected[] = {{"rows changed", 8}, {"table changed", 1}, {"row 4 moved up", 3}};
  for (const auto& e : expected) {
    const WorkTable::VersionStep step = table.undo();
    ASSERT_TRUE(step.done);
    EXPECT_EQ(step.note.description, e.description);
    EXPECT_EQ(step.note.firstRow, e.firstRow);
  }
  const WorkTable::VersionStep redone = table.redo();
  EXPECT_EQ(redone.note.description, "row 4 moved up");
  EXPECT_EQ(redone.note.firstRow, 3);
}

TEST(VersionHistory, AtMostTheVersionLimitIsKeptTheOldestGoFirst) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(5));
  WorkTable table(2);
  // Three versions, four tables' worth of bytes, and a floor of 1 << 20 bytes. These tables are so
  // small that only the 3 takes effect.
  table.history().setLimits({3, 4, 1 << 20});
  std::vector<std::string> versions{fileText(WorkTable::kFile)};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"v" + std::to_string(i), ""}}),
              std::nullopt);
    versions.push_back(fileText(WorkTable::kFile));
  }
  EXPECT_EQ(keptFiles().size(), 3u);
  // Version 6 is in the work file, so the three kept ones are 5, 4 and 3.
  for (int level = 5; level >= 3; --level) {
    ASSERT_TRUE(table.undo().done);
    EXPECT_EQ(fileText(WorkTable::kFile), versions[static_cast<std::size_t>(level)]);
  }
  EXPECT_FALSE(table.undo().done);
  // The versions to redo count too.
  EXPECT_EQ(table.history().count(Side::redo), 3);
  EXPECT_EQ(keptFiles().size(), 3u);
}

// A change in a full history writes its version over the one it drops (a version to redo,
// else the oldest to undo to), whose length differs: every version kept reads back whole.
TEST(VersionHistory, VersionsWrittenOverDroppedOnesReadBackWhole) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(6));
  WorkTable table(2);
  table.history().setLimits({2, 4, 0});
  std::vector<std::string> versions{fileText(WorkTable::kFile)};
  // Rows go and come back, so that each version is shorter or longer than the one it
  // is written over.
  const std::vector<std::pair<int, int>> changes{{2, 4}, {2, 0}, {3, 1}, {2, 0}, {4, 2}};
  // The row counts are 7, 4, 7, 7, 10 and 9. The third change is the first to find the history of
  // two full; the fifth keeps a ten-row version and drops a seven-row one.
  for (const auto& [first, count] : changes) {
    std::vector<Row> rows;
    for (int i = 0; i < (count == 0 ? 3 : 1); ++i) rows.push_back({"new" + std::to_string(i), "n"});
    ASSERT_EQ(table.replaceRows(first, count, rows), std::nullopt);
    versions.push_back(fileText(WorkTable::kFile));
    expectIndexMatchesFile(table);
  }
  EXPECT_EQ(keptFiles().size(), 2u);
  // versions has six entries, so one step back is versions[4] and two are versions[3].
  for (std::size_t back = 1; back <= 2; ++back) {
    ASSERT_TRUE(table.undo().done);
    EXPECT_EQ(fileText(WorkTable::kFile), versions[versions.size() - 1 - back]) << back;
    expectIndexMatchesFile(table);
  }
  EXPECT_FALSE(table.undo().done);
  // The next change drops what could be redone, and takes the bytes of a version to redo.
  ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"after", "undo"}}), std::nullopt);
  const std::string changed = fileText(WorkTable::kFile);
  expectIndexMatchesFile(table);
  EXPECT_EQ(table.history().count(Side::redo), 0);
  ASSERT_TRUE(table.undo().done);
  // This is versions[3] again, the table on which the new change was made.
  EXPECT_EQ(fileText(WorkTable::kFile), versions[versions.size() - 3]);
  ASSERT_TRUE(table.redo().done);
  EXPECT_EQ(fileText(WorkTable::kFile), changed);
}

TEST(VersionHistory, KeptBytesStayWithinTablesOfTodaysSize) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(20));
  WorkTable table(2);
  table.history().setLimits({20, 2, 0});  // two tables of today's size, no floor
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"v" + std::to_string(i), ""}}),
              std::nullopt);
    // Measured after each change, because the bound follows the table's present size.
    EXPECT_LE(table.history().keptBytes(), 2 * fileText(WorkTable::kFile).size());
  }
  // "a" with "n" and "v0" with "" are two characters either way, so the versions are all as long
  // as the table and exactly two fit.
  EXPECT_EQ(table.history().count(Side::undo), 2);
  EXPECT_EQ(keptFiles().size(), 2u);

  // A change that leaves the table much smaller keeps the version before it whatever its
  // size: the last change can always be undone.
  const std::string before = fileText(WorkTable::kFile);
  ASSERT_EQ(table.replaceRows(2, table.rowCount() - 1, std::vector<Row>{}), std::nullopt);
  // Only the header is left, so the 21-row version is over twice today's size. It stays alone; the
  // older ones go.
  EXPECT_EQ(table.history().count(Side::undo), 1);
  ASSERT_TRUE(table.undo().done);
  EXPECT_EQ(fileText(WorkTable::kFile), before);
}

TEST(VersionHistory, TheFloorKeepsSmallTablesManyLevels) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(3));
  WorkTable table(2);  // the default limits
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"v" + std::to_string(i), ""}}),
              std::nullopt);
  }
  // The five oldest of the 25 versions are gone.
  EXPECT_EQ(table.history().count(Side::undo), 20);
}

TEST(VersionHistory, AChangeShortOfSpaceDropsTheKeptVersionsFirst) {
  SKIP_WITHOUT_FILE_SIZE_LIMIT();
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(20));
  WorkTable table(2);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"v" + std::to_string(i), ""}}),
              std::nullopt);
  }
  ASSERT_EQ(keptFiles().size(), 3u);
  const std::string before = fileText(WorkTable::kFile);
  std::optional<Failure> failure;
  {
    // The limit ends with this block, before the checks below. The insertion would take the table
    // from 21 rows to 42.
    const testing::FileSizeLimit fullDisk(before.size());  // the doubled table does not fit
    failure = table.replaceRows(2, 0, readWorkTable(2));
  }
  ASSERT_NE(failure, std::nullopt);
  EXPECT_EQ(failure->cause, FailureCause::noSpace);
  EXPECT_EQ(fileText(WorkTable::kFile), before);
  // The kept versions were given up for space and it still did not suffice: the table is
  // unchanged, but its earlier changes can no longer be undone.
  EXPECT_TRUE(keptFiles().empty());
  EXPECT_FALSE(table.undo().done);
}

TEST(VersionHistory, ANewHistoryRemovesTheKeptFiles) {
  testing::ScopedWorkDir dir;
  writeWorkTable(lettered(5));
  {
    WorkTable table(2);
    ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"x", ""}}), std::nullopt);
    ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"y", ""}}), std::nullopt);
    ASSERT_TRUE(table.undo().done);
    // One version stands on each side, so the new history has to clear both.
    ASSERT_EQ(keptFiles().size(), 2u);
    table.startNewHistory();
    EXPECT_TRUE(keptFiles().empty());
    EXPECT_FALSE(table.undo().done);
    EXPECT_FALSE(table.redo().done);
    ASSERT_EQ(table.replaceRows(2, 1, std::vector<Row>{{"z", ""}}), std::nullopt);
    EXPECT_EQ(keptFiles().size(), 1u);
  }
  // The table's end removes them too.
  EXPECT_TRUE(keptFiles().empty());
}

}  // namespace
}  // namespace vorkal
