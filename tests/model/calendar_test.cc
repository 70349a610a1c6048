/*
 * Checks the calendar code in two parts. The first tests call the date arithmetic and text
 * functions directly and write whole year blocks into a work table file, which blockRows reads
 * back. The CalendarScan tests then build a small table with one calendar and ask where a row
 * stands in it, which ranges touch it and on which row a day is found. What a table knows of its
 * calendars is kept between calls, so the last tests change the table and compare the answers with
 * what the new rows call for.
 */
#include "model/calendar.h"
#include "model/calendar_scan.h"
#include "model/work_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "model/work_table_items.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

// The rows of a calendar block written alone into the work table.
std::vector<Row> blockRows(int year, int columnCount) {
  {
    // The inner scope ends the writer before the reader opens the same file. The file has a fixed
    // name, so callers set up a ScopedWorkDir first.
    WorkTableWriter out(WorkTable::kFile, columnCount);
    writeCalendarBlock(out, year, columnCount);
    EXPECT_TRUE(out.commit());
  }
  // Rows are read with the same column count they were written with, since the reader is told the
  // width and does not find it out from the file.
  WorkTableReader in(WorkTable::kFile);
  std::vector<Row> rows;
  Row row;
  while (in.readRow(row, columnCount)) rows.push_back(row);
  return rows;
}

// The reverse of weekdayName, found by trying all seven indexes. An unknown name gives -1, which
// equals no running weekday, so the comparison in the caller fails.
int weekdayIndex(const std::string& name) {
  for (int index = 0; index < 7; ++index) {
    if (name == weekdayName(index)) return index;
  }
  return -1;
}

TEST(Calendar, LeapYearsAndFebruary) {
  // 2100 and 2400 tell the century rule apart: a year divisible by 100 is a leap year only when
  // 400 divides it too.
  const struct {
    int year;
    bool leap;
  } cases[] = {{2000, true}, {2023, false}, {2024, true}, {2100, false}, {2400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(isLeapYear(c.year), c.leap);
    EXPECT_EQ(monthLength(c.year, 2), c.leap ? 29 : 28);
    // The days plus 14 other rows: an empty row, the marker and another empty row at the top, then
    // 11 separators between the months. 366 + 14 is 380, and 365 + 14 is 379.
    EXPECT_EQ(calendarBlockRows(c.year), c.leap ? 380 : 379);
  }
  EXPECT_EQ(monthLength(2023, 4), 30);
  EXPECT_EQ(monthLength(2023, 12), 31);
  // A month outside 1 to 12 has length 0.
  EXPECT_EQ(monthLength(2023, 13), 0);
}

TEST(Calendar, NewYearWeekdayMatchesTheCivilCalendar) {
  using namespace std::chrono;
  EXPECT_EQ(weekdayName(newYearWeekdayIndex(2000)), std::string("Saturday"));
  EXPECT_EQ(weekdayName(newYearWeekdayIndex(2001)), std::string("Mon"));
  // The Gregorian calendar repeats after 400 years, so this span goes through two whole cycles and
  // the first year of a third.
  for (int y = 2000; y <= 2800; ++y) {
    const weekday day{sys_days{year{y} / January / 1}};
    // Sunday is 0 in the civil encoding and 1 here, where Saturday is 0.
    ASSERT_EQ(newYearWeekdayIndex(y), static_cast<int>((day.c_encoding() + 1) % 7)) << y;
  }
}

TEST(Calendar, BlockOf2024) {
  testing::ScopedWorkDir dir;
  // Indexes count from 0, so rows[3] is the fourth row of the block. With three columns the last
  // cell stays empty in every row checked here.
  const auto rows = blockRows(2024, 3);
  ASSERT_EQ(rows.size(), 380u);
  EXPECT_EQ(rows[0], (Row{"", "", ""}));
  EXPECT_EQ(rows[1], (Row{calendarMarkerText(2024), "", ""}));
  EXPECT_EQ(rows[1][0], "Calendar 2024 (do not delete, do not copy, do not modify)");
  EXPECT_EQ(rows[2], (Row{"", "", ""}));
  EXPECT_EQ(rows[3], (Row{"2024.01.01  ", "Mon", ""}));
  // Rows 4 to 34 are January; the weekday runs on over the February separator.
  EXPECT_EQ(rows[33], (Row{"2024.01.31  ", "Wed", ""}));
  // January takes indexes 3 to 33, so its separator is at 34 and February starts at 35. The
  // separator uses up no weekday: Wed is followed by Thu.
  EXPECT_EQ(rows[34], (Row{"", "", ""}));
  EXPECT_EQ(rows[35], (Row{"2024.02.01  ", "Thu", ""}));
  EXPECT_EQ(rows.back(), (Row{"2024.12.31  ", "Tue", ""}));
  // Looks at the file itself. The row after January 1 is January 2, so the line holding only ""
  // must be the third cell of January 1: the line breaks after the second cell.
  EXPECT_NE(testing::fileText(WorkTable::kFile).find("\"2024.01.01  \",\"Mon\"\r\n\"\"\r\n"),
            std::string::npos);
}

TEST(Calendar, EveryYearHasItsDaysAndARunningWeekday) {
  testing::ScopedWorkDir dir;
  // Common years, leap years, and the two century years that differ in the leap rule.
  for (const int year : {2001, 2023, 2024, 2100, 2400}) {
    SCOPED_TRACE(year);
    const auto rows = blockRows(year, 2);
    ASSERT_EQ(static_cast<int>(rows.size()), calendarBlockRows(year));
    EXPECT_TRUE(isMarkerRow(rows[1][0]));
    int dateRows = 0;
    int februaryRows = 0;
    int weekday = newYearWeekdayIndex(year);
    // Starts behind the first empty row and the marker; the remaining empty rows are separators
    // and are skipped without moving the weekday on.
    for (std::size_t i = 2; i < rows.size(); ++i) {
      if (rows[i] == Row{"", ""}) continue;
      // Stops the test at the first row that is neither a separator nor a date, since the weekday
      // count would be off from there on.
      ASSERT_TRUE(leadsWithCalendarYear(rows[i][0])) << rows[i][0];
      EXPECT_EQ(weekdayIndex(rows[i][1]), weekday) << rows[i][0];
      weekday = (weekday + 1) % 7;
      ++dateRows;
      if (rows[i][0].starts_with(std::to_string(year) + ".02.")) ++februaryRows;
    }
    EXPECT_EQ(dateRows, isLeapYear(year) ? 366 : 365);
    EXPECT_EQ(februaryRows, monthLength(year, 2));
    // After the last day the counter stands on the day after December 31. 2023 begins on a Sunday,
    // index 1, and 365 days move it on by 1, to Monday, index 2, where 2024 begins.
    EXPECT_EQ(weekday, newYearWeekdayIndex(year + 1)) << "the year must run into the next";
  }
}

TEST(Calendar, OneColumnBlockHoldsOnlyDates) {
  testing::ScopedWorkDir dir;
  const auto rows = blockRows(2023, 1);
  // Leaving out the weekday column changes the width only: the block still has 365 + 14 rows.
  ASSERT_EQ(rows.size(), 379u);
  EXPECT_EQ(rows[1][0], calendarMarkerText(2023));
  EXPECT_EQ(rows[3][0], "2023.01.01  ");
  EXPECT_EQ(rows[4][0], "2023.01.02  ");
  EXPECT_EQ(testing::fileText(WorkTable::kFile).find("Sunday"), std::string::npos);
}

TEST(Calendar, MarkerRowTest) {
  // The word matches in upper and lower case and must open the cell, the year must be 2000 or
  // later, and text after the year does not matter. "calendar2030" fails because reading from the
  // tenth character gives "030".
  const struct {
    const char* cell;
    bool marker;
  } cases[] = {
      {"Calendar 2024 (do not delete, do not copy, do not modify)", true},
      {"calendar 2030 x", true},
      {"CALENDAR 2000", true},
      {"Calendar notes", false},
      {"Calendar 1999", false},
      {"Calendar", false},
      {"calendar2030", false},  // the year is read from the tenth character
      {"my calendar 2030", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(isMarkerRow(c.cell), c.marker);
  }
}

TEST(Calendar, StartsWithYearTest) {
  // Leading blanks are skipped, but a tab is not. The number is read with fraction and exponent:
  // "2e3" counts as 2000, and "1999.99" stays below 2000 because it is not rounded up.
  const struct {
    const char* cell;
    bool year;
  } cases[] = {
      {"2024.01.05  ", true}, {" 1999", false},  {"2025 plan", true}, {"notes", false},
      {"  2000  ", true},     {"-2024", false},  {"", false},         {"2e3 items", true},
      {"1999.99", false},     {"\t2024", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(leadsWithCalendarYear(c.cell), c.year);
  }
}

TEST(Calendar, CellTexts) {
  // Month and day are padded to two digits, and two blanks end the cell.
  EXPECT_EQ(dateCellText(2024, 1, 5), "2024.01.05  ");
  EXPECT_EQ(dateCellText(2024, 12, 31), "2024.12.31  ");
  EXPECT_EQ(calendarMarkerText(2031), "Calendar 2031 (do not delete, do not copy, do not modify)");
}

// A table with rows above its calendar, the marker row, date rows, a note under a day and
// a row that only looks like a date above the marker.
class CalendarScan : public ::testing::Test {
 protected:
  // This is SetUp and not a constructor because ASSERT_EQ returns from its function, which a
  // constructor does not allow. When it fails here, the test body is not run.
  void SetUp() override {
    const std::vector<Row> rows = {
        {"Date", "Note"},                  // 1
        {"2024 is only a text", "above"},  // 2: a year, but above the marker
        {"", ""},                          // 3
        {"Calendar 2025", ""},             // 4: the marker
        {"2025.01.01", "We"},              // 5
        {"", "a note"},                    // 6
        {"2025.01.02", "Th"},              // 7
        {"", "last"},                      // 8
    };
    // The result holds an error if there is one, so nullopt means that the table was made.
    ASSERT_EQ(WorkTable::create(2,
                                [&](WorkTableWriter& out) {
                                  for (const auto& row : rows) out.writeRow(row);
                                }),
              std::nullopt);
  }
  // Made before SetUp runs and removed after the test, so each test has its own work table file.
  testing::ScopedWorkDir dir_;
};

TEST_F(CalendarScan, StandingOfEveryKindOfRow) {
  WorkTable table(2);
  const struct {
    int row;
    // The nearest marker at or above the row, 0 if there is none. The first and last markers
    // belong to the whole table and are 4 for every row.
    int latestMarker;
    bool isMarker, isDateRow;
    // Date and weekday cell of the nearest date row at or above, joined: row 6 takes
    // "2025.01.01We" from row 5. Row 2 starts with a year but has no marker above it, so it is no
    // date row.
    const char* datePrefix;
  } cases[] = {
      {1, 0, false, false, ""},
      {2, 0, false, false, ""},
      {4, 4, true, false, ""},
      {5, 4, false, true, "2025.01.01We"},
      {6, 4, false, false, "2025.01.01We"},
      {8, 4, false, false, "2025.01.02Th"},
      {9, 4, false, false, "2025.01.02Th"},  // past the last row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const CalendarStanding standing = calendarStanding(table, c.row);
    EXPECT_EQ(standing.firstMarker, 4);
    EXPECT_EQ(standing.lastMarker, 4);
    EXPECT_EQ(standing.latestMarker, c.latestMarker);
    EXPECT_EQ(standing.isMarker, c.isMarker);
    EXPECT_EQ(standing.isDateRow, c.isDateRow);
    EXPECT_EQ(standing.datePrefix, c.datePrefix);
    // A row past the end must give the same cells as a direct read of that row.
    Row expected;
    table.readRow(c.row, expected);
    EXPECT_EQ(standing.cells, expected);
  }
}

TEST_F(CalendarScan, RangesThatTouchTheCalendarsFixedRows) {
  WorkTable table(2);
  const struct {
    // Markers and date rows are fixed; notes and empty rows are not. So 6-6 is free, while 6-7
    // takes in the date row 7. A range may run past the last row, as 8-20 does.
    int start, end;
    bool touches;
  } cases[] = {
      {2, 3, false}, {2, 4, true}, {6, 6, false},  {5, 5, true},
      {8, 8, false}, {6, 7, true}, {8, 20, false},
  };
  // Asked first of a table read only down to the range, then of one whose standing is known.
  for (const bool standingKnown : {false, true}) {
    // Called for its effect alone: from here on the table knows its markers and answers from that
    // knowledge.
    if (standingKnown) calendarStanding(table, 1);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end) +
                   (standingKnown ? " known" : ""));
      EXPECT_EQ(rangeTouchesCalendar(table, c.start, c.end), c.touches);
    }
  }
}

TEST_F(CalendarScan, TheRowOfADayIsFoundInTheCalendarOfItsYear) {
  WorkTable table(2);
  const struct {
    int year, month, day;
    // 0 means that the day has no row.
    int row;
  } cases[] = {
      {2025, 1, 1, 5}, {2025, 1, 2, 7}, {2025, 1, 3, 0},  // no such date row
      {2024, 1, 1, 0},  // no calendar of 2024: "2024 is only a text" stands above
      {2026, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(dateText(c.year, c.month, c.day));
    EXPECT_EQ(calendarDayRow(table, c.year, c.month, c.day), c.row);
  }
  EXPECT_EQ(calendarMarkerStart(2025), "Calendar 2025");
  EXPECT_EQ(dateCellText(2025, 3, 9), "2025.03.09  ");
}

// The standing is read once for each state of a table: every change, and every table opened
// anew, must be read again.
TEST_F(CalendarScan, StandingFollowsEveryChangeOfTheTable) {
  WorkTable table(2);
  // Also makes the table keep its standing, so the change below has something outdated to replace.
  EXPECT_EQ(calendarStanding(table, 3).latestMarker, 0);

  // A marker above the row "2024 is only a text" makes it a date row.
  ASSERT_EQ(table.replaceRows(2, 0, std::vector<Row>{{"Calendar 2024", ""}}), std::nullopt);
  // The new marker takes row 2 without removing a row, so the old text moves from 2 to 3 and the
  // old marker from 4 to 5.
  CalendarStanding standing = calendarStanding(table, 3);
  EXPECT_EQ(standing.firstMarker, 2);
  EXPECT_EQ(standing.lastMarker, 5);
  EXPECT_TRUE(standing.isDateRow);
  EXPECT_TRUE(rangeTouchesCalendar(table, 3, 3));

  // Markers rewritten as plain texts: no calendar is left.
  ASSERT_EQ(table.rewriteRows(2,
                              [](int, const Row& row, Row& out) {
                                out = row;
                                if (isMarkerRow(out[0])) out[0] = "plain";
                              }),
            std::nullopt);
  // Row 6 still holds "2025.01.01", but without a marker above it the text is no date and gives no
  // prefix.
  standing = calendarStanding(table, 6);
  EXPECT_EQ(standing.firstMarker, 0);
  EXPECT_EQ(standing.datePrefix, "");
  EXPECT_FALSE(rangeTouchesCalendar(table, 1, 9));

  // A work table made anew and opened again.
  ASSERT_EQ(WorkTable::create(2,
                              [](WorkTableWriter& out) {
                                out.writeRow({"Calendar 2026", ""});
                                out.writeRow({"2026.01.01", "Th"});
                              }),
            std::nullopt);
  // A second object is needed: the file was made anew behind the first one, which had read the
  // earlier rows.
  WorkTable reopened(2);
  EXPECT_TRUE(calendarStanding(reopened, 1).isMarker);
  EXPECT_EQ(calendarStanding(reopened, 2).datePrefix, "2026.01.01Th");
}

// What a table keeps of its calendars after a change is what a reading of the changed file
// finds: markers and year rows come and go with the rows around them.
TEST_F(CalendarScan, KeptStandingEqualsAFreshReadingAfterEveryChange) {
  WorkTable table(2);
  calendarStanding(table, 1);  // known from here on, and kept through the changes
  // The changes build on each other, so their order matters. The second leaves "2023.05.05" on row
  // 2 without a marker; the fourth removes the marker of 2025 together with the rows on both sides
  // of it. Start 20 and count 100 reach past the end of the table.
  const struct {
    const char* name;
    int first, count;
    std::vector<Row> rows;
  } changes[] = {
      {"a marker above the first", 2, 0, {{"Calendar 2023", ""}, {"2023.05.05", "Fr"}}},
      {"the first marker deleted", 2, 1, {}},
      {"year rows and a marker inserted in the calendar",
       6,
       0,
       {{"2025.03.03", "Mo"}, {"Calendar 2027", ""}, {"2027.01.01", "Fr"}}},
      {"rows replaced across a marker", 4, 3, {{"plain", "x"}}},
      {"rows appended", 20, 0, {{"Calendar 2030", ""}, {"2030.01.01", "Tu"}}},
      {"everything but the column names deleted", 2, 100, {}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    ASSERT_EQ(table.replaceRows(change.first, change.count, change.rows), std::nullopt);
    // Opened after the change, so it knows only what the file holds now and serves as the measure
    // for the kept standing.
    WorkTable fresh(2);
    ASSERT_EQ(table.rowCount(), fresh.rowCount());
    // Goes one row past the end, where the standing still has to follow the last date row.
    for (int row = 1; row <= fresh.rowCount() + 1; ++row) {
      SCOPED_TRACE(row);
      const CalendarStanding kept = calendarStanding(table, row);
      const CalendarStanding read = calendarStanding(fresh, row);
      EXPECT_EQ(kept.firstMarker, read.firstMarker);
      EXPECT_EQ(kept.lastMarker, read.lastMarker);
      EXPECT_EQ(kept.latestMarker, read.latestMarker);
      EXPECT_EQ(kept.isMarker, read.isMarker);
      EXPECT_EQ(kept.isDateRow, read.isDateRow);
      EXPECT_EQ(kept.datePrefix, read.datePrefix);
      // Tries every range that starts on this row, so a fixed row missing from the kept knowledge
      // shows up in at least one of them.
      for (int end = row; end <= fresh.rowCount(); ++end) {
        EXPECT_EQ(rangeTouchesCalendar(table, row, end), rangeTouchesCalendar(fresh, row, end));
      }
    }
  }
}

}  // namespace
}  // namespace vorkal
