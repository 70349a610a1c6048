/*
 * Drives the table structure menu with scripted keys: listing, renaming, inserting and deleting
 * columns. runMenu opens a table, starts a session and follows the menu until the script leaves
 * it; the tests then read the work table back and compare the column counts and the transcript.
 * Every script must end in the right place: an insertion returns to the menu after the grid, while
 * a completed deletion does not.
 */
#include "editing/columns.h"

#include <gtest/gtest.h>

#include "support/flow_fixture.h"
#include "support/followed_flow.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;
using testing::readWorkTable;

// The letter of a cell gives its column and the digit its row, so a value that slips into a
// neighbouring column shows up in the comparison.
std::vector<Row> smallTable() {
  return {{"A", "B", "C"}, {"a1", "b1", "c1"}, {"a2", "b2", "c2"}};
}

// Opens the menu on `rows` and runs `script`, which must leave it.
Session& runMenu(FlowFixture& fixture, const std::string& script,
                 std::vector<Row> rows = smallTable()) {
  // The table must be open before the session starts, since the flow is given the fixture's work
  // table.
  fixture.openTable(rows);
  Session& s = fixture.start(keys(script));
  testing::followed<TableStructureMenu>(s, fixture.workTable());
  return s;
}

TEST(TableStructureMenu, InsertingAColumnKeepsEveryCellInItsColumn) {
  // Numbers out of range are pulled in: 9 appends after column 3, -3 inserts before column 1. An
  // empty name becomes one blank, as do the new cells. An unquoted comma ends the typed name, then
  // a semicolon is stored as a comma and a double quote as an apostrophe: "x;y, z" gives "x,y".
  const struct {
    const char* script;  // after "3", the viewing and its end
    std::vector<Row> rows;
  } cases[] = {
      {"2<enter> New<enter>",
       {{"A", "New", "B", "C"}, {"a1", " ", "b1", "c1"}, {"a2", " ", "b2", "c2"}}},
      {"9<enter> New<enter>",
       {{"A", "B", "C", "New"}, {"a1", "b1", "c1", " "}, {"a2", "b2", "c2", " "}}},
      {"-3<enter> New<enter>",
       {{"New", "A", "B", "C"}, {" ", "a1", "b1", "c1"}, {" ", "a2", "b2", "c2"}}},
      {"2<enter> <enter>",
       {{"A", " ", "B", "C"}, {"a1", " ", "b1", "c1"}, {"a2", " ", "b2", "c2"}}},
      {"4<enter> x;y, z<enter>",
       {{"A", "B", "C", "x,y"}, {"a1", "b1", "c1", " "}, {"a2", "b2", "c2", " "}}},
      {R"(4<enter> "a\"b;c"<enter>)",
       {{"A", "B", "C", "a'b,c"}, {"a1", "b1", "c1", " "}, {"a2", "b2", "c2", " "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    FlowFixture fixture;
    Session& s = runMenu(fixture, std::string("3 x <enter> ") + c.script + " 9 8");
    EXPECT_EQ(readWorkTable(4), c.rows);
    // The count is kept in the session state and in the work table, and both have to follow the
    // insertion.
    EXPECT_EQ(s.state.columnCount, 4);
    EXPECT_EQ(fixture.workTable().columnCount(), 4);
    EXPECT_TRUE(fixture.transcript().containsInOrder(
        {"Before inserting, the table is available for viewing.", "plan.csv      ",
         "  rows =  3  columns =  3\n\n",
         "If the column number entered is greater than the total number of columns, a new "
         "column will be added.\n"
         "column number in front of which we insert new column = ? "}));
  }
}

TEST(TableStructureMenu, DeletingAColumn) {
  // The row width read back is 2 in both cases, since 5 is taken as column 3 and removes "C".
  const struct {
    const char* number;
    std::vector<Row> rows;
  } cases[] = {
      {"2", {{"A", "C"}, {"a1", "c1"}, {"a2", "c2"}}},
      {"5", {{"A", "B"}, {"a1", "b1"}, {"a2", "b2"}}},  // beyond the last: the last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    FlowFixture fixture;
    // A deletion goes back to the editing loop: no "8" after the grid's "9".
    Session& s = runMenu(fixture, std::string("4 x <enter> ") + c.number + "<enter> 9");
    EXPECT_EQ(readWorkTable(2), c.rows);
    EXPECT_EQ(s.state.columnCount, 2);
  }
}

TEST(TableStructureMenu, CancelledAndRefusedDeletionsBringTheMenuBack) {
  for (const char* number : {"0", "-1", "x"}) {
    SCOPED_TRACE(number);
    FlowFixture fixture;
    Session& s = runMenu(fixture, std::string("4 x <enter> ") + number + "<enter> 8");
    EXPECT_EQ(readWorkTable(3), smallTable());
    EXPECT_EQ(s.state.columnCount, 3);
    // The menu text appears once at the start and once more after the refusal; a count of 1 would
    // mean that the flow had left the menu.
    EXPECT_EQ(fixture.transcript().count("<4> deleting columns"), 2);
  }
  FlowFixture fixture;
  // Column 1 exists here, so the number itself is valid; the deletion is refused because it would
  // leave a table without columns.
  const std::vector<Row> single{{"Only"}, {"one"}};
  Session& s = runMenu(fixture, "4 x <enter> 1<enter> 8", single);
  EXPECT_EQ(readWorkTable(1), single);
  EXPECT_EQ(s.state.columnCount, 1);
  EXPECT_TRUE(fixture.transcript().containsInOrder(
      {"column number to delete = ? 1\n\nThe only column of the table cannot be deleted.\n",
       "<4> deleting columns"}));
}

TEST(TableStructureMenu, RenamingWalksTheColumnsAndRewritesOnlyTheNames) {
  FlowFixture fixture;
  // "x" passes A, "3" renames B, "x" passes C, and the walk comes round to A for the second "3".
  // The quotes typed around "First, one" keep its comma in the name and are not stored. The first
  // "8" ends the renaming, the second leaves the menu.
  runMenu(fixture, R"(2 x 3 Renamed;2<enter> x 3 "\"First, one\""<enter> 8 8)");
  EXPECT_EQ(
      readWorkTable(3),
      (std::vector<Row>{{"First, one", "Renamed,2", "C"}, {"a1", "b1", "c1"}, {"a2", "b2", "c2"}}));
  const std::string dashes = "---------------------------\n";
  EXPECT_TRUE(fixture.transcript().containsInOrder(
      {"editing column names\n\n" + dashes + " 1            A\n",
       "<...> any key to continue,  <3> edit column name,  <8> end edit\n",
       dashes + " 2            B\n", " 2 column name = ? Renamed;2\n", dashes + " 3            C\n",
       dashes + dashes + " 1            A\n"}));  // round again after the last column

  // Ending the walk at the first column must leave the names as they were.
  FlowFixture unchanged;
  runMenu(unchanged, "2 8 8");
  EXPECT_EQ(readWorkTable(3), smallTable());
}

TEST(TableStructureMenu, ListShowsNumberedNames) {
  FlowFixture fixture;
  runMenu(fixture, "1 8");
  EXPECT_TRUE(
      fixture.transcript().contains("---------------------------\ncolumn names list\n\n"
                                    " 1            A\n 2            B\n 3            C\n"));
  EXPECT_EQ(fixture.transcript().count("<1> column names list"), 2);
}

}  // namespace
}  // namespace vorkal
