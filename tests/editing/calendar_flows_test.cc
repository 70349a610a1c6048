/*
 * Plays scripted keys through the flows that add a year's calendar to a table and delete rows from
 * it, then compares the work table, the session state and the transcript. A test opens its table
 * on a FlowFixture before starting a session, because the flow works on that table. The calendar
 * follows the table as an empty row, a marker row, another empty row and the days, with an empty
 * row between months. The deletion tests depend on this layout: a range may not start above the
 * marker.
 */
#include "editing/calendar_flows.h"

#include <gtest/gtest.h>

#include "editing/edit_loop.h"
#include "platform/files.h"
#include "support/flow_fixture.h"
#include "support/followed_flow.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;
using testing::readWorkTable;

// Each cell names its own place, counted from 1: row 5, column 1 holds "5.1". After a deletion the
// text therefore still tells which row moved up.
std::vector<Row> plainTable(int rows, int columns) {
  std::vector<Row> table;
  for (int r = 1; r <= rows; ++r) {
    Row row;
    for (int c = 1; c <= columns; ++c) row.push_back(std::to_string(r) + "." + std::to_string(c));
    table.push_back(row);
  }
  return table;
}

// The script has to answer the year question and also leave the screen that follows: "9" after a
// calendar was made, "x" at the message of a refusal.
Session& create(FlowFixture& fixture, const std::string& script, std::vector<Row> rows) {
  fixture.openTable(rows);
  Session& s = fixture.start(keys(script));
  testing::followed<CreateCalendar>(s, fixture.workTable());
  return s;
}

TEST(CreateCalendar, AppendsTheYearAndOpensTheGridOnJanuary) {
  FlowFixture fixture;
  Session& s = create(fixture, "2024<enter> 9", plainTable(10, 3));
  const auto rows = readWorkTable(3);
  // 10 table rows, 3 rows up to the second empty one, 366 days of the leap year and 11 separators
  // between the months make 390.
  ASSERT_EQ(rows.size(), 390u);
  EXPECT_EQ(s.state.rowCount, 390);
  EXPECT_EQ(rows[10], (Row{"", "", ""}));
  EXPECT_EQ(rows[11], (Row{"Calendar 2024 (do not delete, do not copy, do not modify)", "", ""}));
  EXPECT_EQ(rows[12], (Row{"", "", ""}));
  EXPECT_EQ(rows[13], (Row{"2024.01.01  ", "Mon", ""}));
  EXPECT_EQ(rows[389], (Row{"2024.12.31  ", "Tue", ""}));
  EXPECT_EQ(s.state.cursorRow, 13);
  EXPECT_EQ(s.state.cursorColumn, 1);
  EXPECT_TRUE(fixture.transcript().startsWith(
      "---------------------------\n\n"
      "The calendar will be added at the end of the table.\n"
      "The table must have at least two (2) columns in order for the calendar to be added.\n"
      "The calendar year selected must be greater than 2000.\n\n"
      "calendar for year = ? 2024\n"));
}

TEST(CreateCalendar, YearsAndTablesThatAreRefused) {
  const struct {
    const char* year;
    int columns;
    const char* message;
  } cases[] = {
      {"2000", 3, "\n 2000\nThe calendar year selected must be greater than 2000.\n\n"},
      {"next", 3, "\n 0\nThe calendar year selected must be greater than 2000.\n\n"},
      {"10000", 3, "\n 10000\nThe calendar year selected must be greater than 2000.\n\n"},
      {"2024", 1,
       "\nThe table must have at least two (2) columns in order for the calendar to be "
       "added.\n\n"},
  };
  // A word is read as the year 0, and 10000 is refused with the same message as 2000, so the range
  // is closed at both ends. A refusal must leave the table as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    FlowFixture fixture;
    const auto table = plainTable(3, c.columns);
    create(fixture, std::string(c.year) + "<enter> x", table);
    EXPECT_EQ(readWorkTable(c.columns), table);
    EXPECT_TRUE(fixture.transcript().endsWith(std::string(c.message) +
                                              "<...> any key to continue, main menu\n"));
  }
  FlowFixture fixture;
  create(fixture, "2001<enter> 9", plainTable(2, 2));
  // 2001 is the earliest year accepted. After 2 table rows and 3 leading rows, index 5 is the
  // first day.
  EXPECT_EQ(readWorkTable(2)[5], (Row{"2001.01.01  ", "Mon"}));
}

TEST(CreateCalendar, IsReachedFromTheEditMenu) {
  FlowFixture fixture;
  fixture.openTable(plainTable(10, 3));
  fixture.start(keys("2 5 2024<enter> 9"));
  EXPECT_EQ(fixture.run([&](Session& s) { EditingLoop(s, fixture.workTable()); }), 3);
  EXPECT_EQ(readWorkTable(3).size(), 390u);
}

// Rows 1 to 10 plain, 11 empty, 12 the marker, 13 empty, 14 the 1st of January.
class DeleteCalendarRowsTest : public ::testing::Test {
 protected:
  // `range` is the keys for the first and last row, each ended by <enter>. With a calendar this
  // takes two sessions, one to create it and one to delete, with carry() between them.
  Session& deleteRows(const std::string& range, bool withCalendar = true) {
    fixture.openTable(plainTable(10, 3));
    if (withCalendar) {
      Session& s = fixture.start(keys("2024<enter> 9"));
      testing::followed<CreateCalendar>(s, fixture.workTable());
      fixture.carry();
    }
    // The accepted deletions expect the cursor at row 14, 11 or 3, so a cursor left on this saved
    // row would be noticed.
    fixture.state.savedRow = 2;
    Session& s = fixture.start(keys("x <enter> " + range + " x 9"));
    testing::followed<DeleteCalendarRows>(s, fixture.workTable());
    return s;
  }

  FlowFixture fixture;
};

TEST_F(DeleteCalendarRowsTest, AcceptsRangesFromTheMarkerOn) {
  Session& s = deleteRows("14<enter> 44<enter>");  // January
  auto rows = readWorkTable(3);
  // Rows 14 to 44 are the 31 days of January: 390 - 31 = 359. The separator that was row 45 is now
  // row 14, index 13.
  EXPECT_EQ(rows.size(), 359u);
  EXPECT_EQ(rows[13], (Row{"", "", ""}));  // the February separator
  EXPECT_EQ(rows[14][0], "2024.02.01  ");
  EXPECT_EQ(s.state.rowCount, 359);
  EXPECT_EQ(s.state.cursorRow, 14);
  EXPECT_TRUE(fileExists("f_2024_03_15_09_05_07.csv"));

  // The helper opens a new table and calendar on the same fixture, so the checks of the first
  // deletion must come before this call. The end 999 is cut to the last row, 390; rows 12 to 390
  // go, and the cursor falls back to row 11, the last one left.
  Session& all = deleteRows("12<enter> 999<enter>");  // the marker to the end
  EXPECT_EQ(readWorkTable(3).size(), 11u);
  EXPECT_EQ(all.state.cursorRow, 11);
}

TEST_F(DeleteCalendarRowsTest, RefusesARangeThatStartsBeforeTheMarker) {
  // Row 11 is the empty row just above the marker in row 12. The range ends inside the calendar,
  // but its start alone is enough to refuse it.
  Session& s = deleteRows("11<enter> 14<enter>");
  EXPECT_EQ(readWorkTable(3).size(), 390u);
  EXPECT_EQ(s.state.rowCount, 390);
  EXPECT_TRUE(fixture.transcript().contains(
      " 12            11            14\n\n" + std::string(52, '-') +
      "\nThe area of deleted records is outside the calendar!\n"
      "You can delete outside calendar records with the appropriate menu.\n\n"
      "<...> any key to continue, no records will be deleted\n"));
  EXPECT_TRUE(fileExists("f_2024_03_15_09_05_07.csv"));
}

TEST_F(DeleteCalendarRowsTest, WithoutACalendarEveryRangeIsDeleted) {
  // With no marker there is no border to keep to: rows 3 and 4 of the ten go, and the former row 5
  // takes index 2.
  Session& s = deleteRows("3<enter> 4<enter>", false);
  EXPECT_EQ(readWorkTable(3).size(), 8u);
  EXPECT_EQ(readWorkTable(3)[2][0], "5.1");
  EXPECT_EQ(s.state.cursorRow, 3);
}

}  // namespace
}  // namespace vorkal
