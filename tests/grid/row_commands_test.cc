#include "grid/row_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "grid/grid_browser.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;
using testing::readWorkTable;

constexpr const char* kMarker = "Calendar 2024 (do not delete, do not copy, do not modify)";

// Column 3 names each row, so that a case can spell the table's order; a row of single
// blanks shows as " ".
std::vector<Row> tableWithCalendar() {
  return {{"Name", "Note", "1"},        {"alpha", "a", "2"},
          {"beta", "b", "3"},           {"", "", "4"},
          {"2030 plan", "c", "5"},  // starts with a year, above the calendar
          {kMarker, "", "6"},           {"", "", "7"},
          {"2024.01.01  ", "Mon", "8"}, {"meeting", "x", "9"},  // a note under the 1st of January
          {"2024.01.02  ", "Tue", "10"}};
}
constexpr const char* kUnchanged = "1,2,3,4,5,6,7,8,9,10";

std::string rowIds() {
  std::string ids;
  for (const auto& row : readWorkTable(3)) ids += (ids.empty() ? "" : ",") + row[2];
  return ids;
}

class RowCommandsTest : public ::testing::Test {
 protected:
  // Runs the browser from `row` (savedRow 99, to show when it is left alone) on the key
  // script `script`, which must end it.
  Session& browse(int row, const std::string& script, std::vector<Row> rows = tableWithCalendar()) {
    fixture.openTable(rows);
    fixture.state.cursorRow = row;
    fixture.state.savedRow = 99;
    Session& s = fixture.start(keys(script));
    endMode = GridBrowser(s, fixture.workTable(), GridMode::browse, row);
    return s;
  }

  FlowFixture fixture;
  GridMode endMode = GridMode::browse;  ///< the mode the last browse() ended in
};

// "1" first moves to column 2, to show whether a command sets the column back to 1.
TEST_F(RowCommandsTest, CursorBookkeepingOfEveryCommandAndOutcome) {
  const struct {
    const char* name;
    int from;
    const char* script;
    const char* rows;
    int cursorRow;
    int savedRow;
    int cursorColumn;
    GridMode endMode;
    bool warned;  ///< the calendar warning was shown
  } cases[] = {
      {"q done", 3, "1 q 9", "1,3,2,4,5,6,7,8,9,10", 2, 2, 1, GridMode::browse, false},
      {"q on row 2", 2, "1 q 9", kUnchanged, 2, 1, 2, GridMode::browse, false},
      {"q on row 1", 1, "1 q 9", kUnchanged, 2, 0, 2, GridMode::browse, false},
      {"q refused on a date row", 8, "1 q x 9", kUnchanged, 7, 7, 2, GridMode::browse, true},
      {"q refused on the marker", 6, "1 q x 9", kUnchanged, 5, 5, 2, GridMode::browse, true},
      {"q of a year row before the calendar", 5, "1 q 9", "1,2,3,5,4,6,7,8,9,10", 4, 4, 1,
       GridMode::browse, false},
      {"q of a note row in the calendar", 9, "1 q 9", "1,2,3,4,5,6,7,9,8,10", 8, 8, 1,
       GridMode::browse, false},
      {"a done", 2, "1 a 9", "1,3,2,4,5,6,7,8,9,10", 3, 2, 1, GridMode::browse, false},
      {"a on the last row", 10, "1 a 9", kUnchanged, 10, 10, 2, GridMode::browse, false},
      {"a on row 1", 1, "1 a 9", kUnchanged, 1, 1, 2, GridMode::browse, false},
      {"a refused on a date row", 8, "1 a x 9", kUnchanged, 9, 8, 2, GridMode::browse, true},
      {"a refused above the marker", 5, "1 a x 9", kUnchanged, 6, 5, 2, GridMode::browse, true},
      {"a of an empty row into the calendar", 7, "1 a 9", "1,2,3,4,5,6,8,7,9,10", 8, 7, 1,
       GridMode::browse, false},
      {"= done", 3, "1 = 9", "1,2,3,3,4,5,6,7,8,9,10", 4, 99, 1, GridMode::browse, false},
      {"= of a note row", 9, "1 = 9", "1,2,3,4,5,6,7,8,9,9,10", 10, 99, 1, GridMode::browse, false},
      {"= refused on a date row", 8, "1 = x 9", kUnchanged, 8, 99, 1, GridMode::browse, true},
      {"= on row 1", 1, "1 = 9", kUnchanged, 2, 99, 2, GridMode::browse, false},
      {"* done", 3, "1 * 9", "1,3,2,3,4,5,6,7,8,9,10", 4, 4, 1, GridMode::browse, false},
      {"* refused on the marker", 6, "1 * x 9", kUnchanged, 6, 99, 2, GridMode::browse, true},
      {"* on row 1", 1, "1 * 9", kUnchanged, 2, 99, 2, GridMode::browse, false},
      {"i free row under a date", 8, "1 i 9", "1,2,3,4,5,6,7,8, ,9,10", 8, 8, 2, GridMode::browse,
       false},
      {"i on the marker", 6, "1 i x 9", kUnchanged, 6, 6, 2, GridMode::browse, true},
      {"i elsewhere", 3, "1 i x 9", kUnchanged, 3, 3, 2, GridMode::copyRow, false},
      {"Enter, R below 2", 3, "1 i x <enter> 1<enter> 9", kUnchanged, 3, 3, 2, GridMode::browse,
       false},
      {"Enter, R empty", 3, "1 i x <enter> <enter> 9", kUnchanged, 3, 3, 2, GridMode::browse,
       false},
      {"Enter, R a marker row", 3, "1 i x <enter> 6<enter> x 9", kUnchanged, 6, 3, 2,
       GridMode::copyRow, true},
      {"Enter, row R chosen", 3, "1 i x <enter> 2<enter> x 9", kUnchanged, 2, 3, 1,
       GridMode::insertRow, false},
      {"Enter, R beyond the table", 3, "i x <enter> 99<enter> x 1 9", kUnchanged, 10, 3, 2,
       GridMode::insertRow, false},
      // The remembered row stays where the cursor is: the next "d" looks at the table from there.
      {"Enter, T of 0", 3, "i x <enter> 2<enter> x 1 <enter> 0<enter> 9", kUnchanged, 2, 2, 2,
       GridMode::browse, false},
      {"Enter, insertion refused", 3, "i x <enter> 8<enter> x 1 <enter> 9<enter> x 9", kUnchanged,
       9, 9, 2, GridMode::insertRow, true},
      {"Enter, insertion after T", 4, "i x <enter> 2<enter> x 1 <enter> 3<enter> 9",
       "1,2,3,2,4,5,6,7,8,9,10", 3, 3, 2, GridMode::browse, false},
      {"Enter, a date row above the calendar", 4, "i x <enter> 8<enter> x <enter> 1<enter> 9",
       "1,8,2,3,4,5,6,7,8,9,10", 1, 1, 1, GridMode::browse, false},
      {"Enter, T beyond the table", 4, "i x <enter> 3<enter> x <enter> 99<enter> 9",
       "1,2,3,4,5,6,7,8,9,10,3", 10, 10, 1, GridMode::browse, false},
      {"Enter, T rounded", 4, "i x <enter> 2.6<enter> x <enter> 1.5<enter> 9",
       "1,2,3,3,4,5,6,7,8,9,10", 2, 2, 1, GridMode::browse, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session& s = browse(c.from, c.script);
    EXPECT_EQ(rowIds(), c.rows);
    const std::string ids = c.rows;
    EXPECT_EQ(s.state.rowCount, std::count(ids.begin(), ids.end(), ',') + 1);
    EXPECT_EQ(s.state.cursorRow, c.cursorRow);
    EXPECT_EQ(s.state.savedRow, c.savedRow);
    EXPECT_EQ(s.state.cursorColumn, c.cursorColumn);
    EXPECT_EQ(endMode, c.endMode);
    const bool warned = fixture.transcript().contains("Danger of duplication of dates.");
    EXPECT_EQ(warned, c.warned);
  }
}

// Regression: on a table of column names alone, row 2 was held to the last row, row 1, and
// the names were copied into the data.
TEST_F(RowCommandsTest, CopyAndInsertNeverCopiesTheColumnNames) {
  for (const char* row : {"2<enter>", "99<enter>"}) {
    SCOPED_TRACE(row);
    browse(1, std::string("i x <enter> ") + row + " <enter> 1<enter> 9", {{"Name", "Note", "1"}});
    EXPECT_EQ(rowIds(), "1");
    EXPECT_EQ(endMode, GridMode::browse);
  }
}

TEST_F(RowCommandsTest, CopyToTheTopPrefixesTheDayItIsFiledUnder) {
  browse(9, "* 9");
  const auto rows = readWorkTable(3);
  EXPECT_EQ(rows[1], (Row{"2024.01.01  Mon  meeting", "x", "9"}));
  EXPECT_EQ(rows[9], (Row{"meeting", "x", "9"}));
}

TEST_F(RowCommandsTest, CopyToTheTopRefusesTheMarkerWithItsOwnWarning) {
  browse(6, "* x 9");
  EXPECT_TRUE(fixture.transcript().contains(
      "\n\n-------------------------------\nDanger of duplication of dates.\n"
      "The line you edit/copy/move into the calendar must not start with a year.\n"
      "The line you edit/copy/move into the calendar must not mark the calendar.\n\n"
      "<...> any key to continue\n"));
}

TEST_F(RowCommandsTest, NineAtAWarningEndsTheBrowser) {
  const struct {
    int from;
    const char* script;
    GridMode endMode;
  } cases[] = {
      {8, "q 9", GridMode::browse},
      {8, "a 9", GridMode::browse},
      {8, "= 9", GridMode::browse},
      {6, "* 9", GridMode::browse},
      {3, "i x <enter> 6<enter> 9", GridMode::copyRow},
      {3, "i x <enter> 2<enter> 9", GridMode::insertRow},  // the wait after the row is chosen
      {3, "i x <enter> 8<enter> x <enter> 9<enter> 9", GridMode::insertRow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The script holds no key after the "9": a browser still running would end the input.
    browse(c.from, c.script);
    EXPECT_EQ(rowIds(), kUnchanged);
    EXPECT_EQ(endMode, c.endMode);
  }
  // The warning of "i" on the marker row takes every key back to the grid.
  browse(6, "i 9 9");
  EXPECT_EQ(fixture.transcript().count("Danger of duplication of dates."), 1);
  EXPECT_EQ(endMode, GridMode::browse);
}

TEST_F(RowCommandsTest, MovesStarTheMovedRowInTheNextFrameOnly) {
  browse(3, "q 3 9");
  EXPECT_TRUE(fixture.transcript().contains("\n     *2|beta"));
  EXPECT_EQ(fixture.transcript().count("*2|"), 1);
}

}  // namespace
}  // namespace vorkal
