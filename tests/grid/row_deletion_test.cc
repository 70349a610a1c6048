#include "grid/row_deletion.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "grid/grid_browser.h"
#include "platform/files.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;
using testing::readWorkTable;

constexpr const char* kBackup = "f_2024_03_15_09_05_07.csv";

// Rows 2 to 5 plain, 6 the marker, 7 empty, 8 a date, 9 a note, 10 a date; column 3 names
// each row.
std::vector<Row> tableWithCalendar() {
  return {
      {"Name", "Note", "1"}, {"alpha", "a", "2"},
      {"beta", "b", "3"},    {"gamma", "c", "4"},
      {"delta", "d", "5"},   {"Calendar 2024 (do not delete, do not copy, do not modify)", "", "6"},
      {"", "", "7"},         {"2024.01.01  ", "Mon", "8"},
      {"meeting", "x", "9"}, {"2024.01.02  ", "Tue", "10"}};
}

std::string rowIds() {
  std::string ids;
  for (const auto& row : readWorkTable(3)) ids += (ids.empty() ? "" : ",") + row[2];
  return ids;
}

TEST(DeletionRange, HoldsTheRangeWithinTheTableAndNeverReachesRowOne) {
  const struct {
    int start, end, rowCount;
    std::optional<std::pair<int, int>> rows;
  } cases[] = {
      {2, 3, 10, std::pair{2, 3}},
      {8, 99, 10, std::pair{8, 10}},
      {50, 60, 10, std::pair{10, 10}},
      {3, 2, 10, std::nullopt},
      {1, 3, 10, std::nullopt},
      {0, 5, 10, std::nullopt},
      // Regression: a table of column names alone lost them to "2 to 2".
      {2, 2, 1, std::nullopt},
      {5, 9, 1, std::nullopt},
      {2, 2, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + " of " +
                 std::to_string(c.rowCount));
    const auto range = deletionRange(c.start, c.end, c.rowCount);
    ASSERT_EQ(range.has_value(), c.rows.has_value());
    if (range) {
      EXPECT_EQ(std::pair(range->start, range->end), *c.rows);
    }
  }
}

class RowDeletionTest : public ::testing::Test {
 protected:
  // Opens the browser on row `row` with savedRow `saved` and runs `script`, which must end
  // it.
  Session& browse(int row, int saved, const std::string& script) {
    fixture.openTable(tableWithCalendar());
    fixture.state.cursorRow = row;
    fixture.state.savedRow = saved;
    Session& s = fixture.start(keys(script));
    endMode = GridBrowser(s, fixture.workTable(), GridMode::browse, row);
    return s;
  }

  FlowFixture fixture;
  GridMode endMode = GridMode::browse;  ///< the mode the last browse() ended in
};

TEST_F(RowDeletionTest, DeletesTheRangeAndPlacesTheCursor) {
  const struct {
    const char* range;
    const char* rows;
    int cursorRow;
  } cases[] = {
      {"3<enter> 3<enter>", "1,2,4,5,6,7,8,9,10", 3},  // the row that followed
      {"3<enter> 5<enter>", "1,2,6,7,8,9,10", 3},
      {"8.6<enter> 9.4<enter>", "1,2,3,4,5,6,7,8,10", 9},  // typed rows are rounded
      {"9<enter> 9<enter>", "1,2,3,4,5,6,7,8,10", 9},      // a note row in the calendar
      {"7<enter> 7<enter>", "1,2,3,4,5,6,8,9,10", 7},      // an empty row in the calendar
      {"4<enter> 9<enter>", "1,2,3,4,5,6,7,8,9,10", 2},    // the marker and dates: refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    removeFile(kBackup);  // the backup of the case before, made in the same second
    Session& s = browse(2, 2, std::string("d x <enter> ") + c.range + " x 9");
    EXPECT_EQ(rowIds(), c.rows);
    EXPECT_EQ(s.state.cursorRow, c.cursorRow);
    EXPECT_EQ(s.state.rowCount, static_cast<int>(readWorkTable(3).size()));
    EXPECT_EQ(endMode, GridMode::browse);
    EXPECT_TRUE(fileExists(kBackup));
    EXPECT_TRUE(fixture.transcript().containsInOrder(
        {"The table is available for viewing before deleting.", "<...> any key to continue",
         std::string("backup/archive to ==== ") + kBackup + " ====\n\n" +
             "line number to start deletion (line > 1) = ? "}));
  }
}

TEST_F(RowDeletionTest, AnEndAtTheLastRowPutsTheCursorOnTheNewLastRow) {
  fixture.openTable({{"a", "b", "1"},
                     {"", "", "2"},
                     {"", "", "3"},
                     {"", "", "4"},
                     {"", "", "5"},
                     {"", "", "6"},
                     {"", "", "7"},
                     {"", "", "8"},
                     {"", "", "9"},
                     {"", "", "10"}});
  fixture.state.cursorRow = 2;
  Session& s = fixture.start(keys("d x <enter> 5<enter> 7<enter> 9"));
  GridBrowser(s, fixture.workTable(), GridMode::browse, s.state.cursorRow);
  EXPECT_EQ(rowIds(), "1,2,3,4,8,9,10");
  EXPECT_EQ(s.state.cursorRow, 7);  // the end is not below the new row count
  Session& beyond = fixture.start(keys("d x <enter> 50<enter> 60<enter> 9"));
  GridBrowser(beyond, fixture.workTable(), GridMode::browse, beyond.state.cursorRow);
  EXPECT_EQ(rowIds(), "1,2,3,4,8,9");  // brought down to the last row alone
  EXPECT_EQ(beyond.state.cursorRow, 6);
}

TEST_F(RowDeletionTest, RefusalInsideTheCalendarKeepsTheTableAndNineEndsTheBrowser) {
  for (const char* range : {"6<enter> 6<enter>", "8<enter> 8<enter>", "5<enter> 20<enter>"}) {
    SCOPED_TRACE(range);
    browse(3, 3, std::string("d x <enter> ") + range + " 9");
    EXPECT_EQ(rowIds(), "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(endMode, GridMode::browse);
    EXPECT_TRUE(fixture.transcript().endsWith(
        "\n---------------------------------------------------\n"
        "The area of deleted records is inside the calendar!\n"
        "You can delete calendar records with the appropriate menu.\n\n"
        "<...> any key to continue, no records will be deleted\n"));
  }
}

TEST_F(RowDeletionTest, TheNestedViewingStartsOnTheSavedRowAndLeavesItsColumn) {
  // The outer grid pins column 1; the nested one starts on savedRow 4, moves to column 3
  // and row 5, and ends with "9" (which ends only the nested grid).
  Session& s = browse(2, 4, "8 d x 1 1 3 9 2<enter> 2<enter> 9");
  EXPECT_EQ(rowIds(), "1,3,4,5,6,7,8,9,10");
  EXPECT_EQ(s.state.cursorRow, 2);
  EXPECT_EQ(s.state.cursorColumn, 3);
  for (const auto& width : s.state.columnWidths) EXPECT_EQ(width.maxWidthCap, 0);
  EXPECT_TRUE(fixture.transcript().contains("|\n      4|gamma"));  // the nested first frame
  // Letter commands of the nested grid do nothing: no second backup prompt.
  browse(2, 2, "d x d b <enter> <enter> <enter> 9");
  EXPECT_EQ(fixture.transcript().count("The table is available for viewing before deleting."), 1);
}

TEST_F(RowDeletionTest, BackupWritesTheTableAfterItsWait) {
  Session& s = browse(3, 3, "1 b x 9");
  EXPECT_EQ(s.state.cursorColumn, 1);
  EXPECT_TRUE(fixture.transcript().contains(std::string("backup/archive to ==== ") + kBackup +
                                            " ====\n\n<...> any key to continue\n"));
  const std::string csv = testing::fileText(kBackup);
  EXPECT_EQ(csv.substr(0, 24), "Name;Note;1\r\nalpha;a;2\r\n");
  EXPECT_EQ(rowIds(), "1,2,3,4,5,6,7,8,9,10");
}

}  // namespace
}  // namespace vorkal
