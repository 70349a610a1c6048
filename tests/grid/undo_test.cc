/*
 * Drives the grid browser and the editing flows with scripted keys and checks that undo and redo
 * bring the work table file back byte for byte. A test opens a small table, makes its changes
 * through run or browse, and then presses u or r in further sessions, so the history has to
 * outlast the session that made the change. The checks read the file, the session's state and the
 * transcript of the screen. Later tests take away the means of keeping old versions, try u and r
 * where they must do nothing, and show which steps start a new history.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "cell/cell_editor.h"
#include "editing/calendar_flows.h"
#include "editing/columns.h"
#include "editing/edit_rows.h"
#include "editing/save_table.h"
#include "grid/grid_browser.h"
#include "model/version_history.h"
#include "platform/files.h"
#include "support/flow_fixture.h"
#include "support/followed_flow.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::FlowFixture;
using testing::keys;
using testing::readWorkTable;
using testing::writeFile;

// Row numbers count the column names as row 1, so "b" is row 3. No two rows are alike, so a row
// moved or copied to the wrong place shows in the comparison.
const std::vector<Row> kPlain{{"Name", "Note"}, {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
// The marker is row 4, row 6 a date row, row 7 a note filed under it.
const std::vector<Row> kWithCalendar{
    {"Date", "Note"}, {"plain", "x"},
    {"", ""},         {"Calendar 2024 (do not delete, do not copy, do not modify)", ""},
    {"", ""},         {"2024.01.01  ", "Mon"},
    {"note", "y"}};

// Gives the browser the (Session&, WorkTable&) shape that run calls, starting on the row that run
// has put into the state.
void browseWith(Session& s, WorkTable& table) {
  GridBrowser(s, table, GridMode::browse, s.state.cursorRow);
}

class UndoTest : public ::testing::Test {
 protected:
  UndoTest() {
    // Takes the place of the external editor: the file handed out is overwritten with this text
    // and the editor reports success with 0. The cell-editing cases expect "edited  ", which is
    // the word and one blank for each of the two line-end characters.
    fixture.processes.onEdit = [](const std::string& file) {
      writeFile(file, "edited\r\n");
      return 0;
    };
  }

  // Runs `operation` with the cursor on (row, column) and the key script `script`.
  Session& run(const std::function<void(Session&, WorkTable&)>& operation,
               const std::string& script, int row = 1, int column = 1) {
    // The position must be in the state before start makes the session, since the operation takes
    // its row from there.
    fixture.state.cursorRow = row;
    fixture.state.savedRow = row;
    fixture.state.cursorColumn = column;
    Session& s = fixture.start(keys(script));
    operation(s, fixture.workTable());
    // Has to follow the operation: the next session goes on from what this one left, and a test
    // may read fixture.state directly, as the calendar test does with rowCount.
    fixture.carry();
    return s;
  }
  // Browses on row `row` with `script`, which must end the browser.
  Session& browse(const std::string& script, int row = 1) { return run(browseWith, script, row); }

  FlowFixture fixture;
};

TEST_F(UndoTest, EveryKindOfChangeIsUndoneAndRedone) {
  // One change, described by the table before it, the operation and keys that make it, and the
  // table after it. The description is the text that both "undone: " and "redone: " must show.
  struct Case {
    const char* name;
    std::vector<Row> table;
    std::function<void(Session&, WorkTable&)> operation;
    std::string keys;
    int row;  // the cursor's row, and column 2 when a cell is edited
    std::vector<Row> changed;
    std::string description;
    // The first row the change touched. "Row 3 moved up" swaps rows 2 and 3, so it is 2; "rows 3
    // to 4 deleted" gives 3; changes of whole columns give 1.
    int cursorAfterUndo;
  };
  // In these scripts a 9 ends the browser. As an example, "i, copy and insert" starts on row 2 and
  // names 4 as the source and 2 as the place: row 4, "c", appears again as the new row 3, and the
  // old rows 3 to 5 become 4 to 6. Undoing it puts the cursor on row 3.
  const Case cases[] = {
      {"q",
       kPlain,
       browseWith,
       "q 9",
       3,
       {{"Name", "Note"}, {"b", "2"}, {"a", "1"}, {"c", "3"}, {"d", "4"}},
       "row 3 moved up",
       2},
      {"a",
       kPlain,
       browseWith,
       "a 9",
       3,
       {{"Name", "Note"}, {"a", "1"}, {"c", "3"}, {"b", "2"}, {"d", "4"}},
       "row 3 moved down",
       3},
      {"=",
       kPlain,
       browseWith,
       "= 9",
       3,
       {{"Name", "Note"}, {"a", "1"}, {"b", "2"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       "row 3 copied below itself",
       4},
      {"*",
       kPlain,
       browseWith,
       "* 9",
       4,
       {{"Name", "Note"}, {"c", "3"}, {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       "row 4 copied to row 2",
       2},
      {"i, copy and insert",
       kPlain,
       browseWith,
       "i x <enter> 4<enter> x <enter> 2<enter> 9",
       2,
       {{"Name", "Note"}, {"a", "1"}, {"c", "3"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       "row 4 copied below row 2",
       3},
      {"i under a date row",
       kWithCalendar,
       browseWith,
       "i 9",
       6,
       {kWithCalendar[0],
        kWithCalendar[1],
        kWithCalendar[2],
        kWithCalendar[3],
        kWithCalendar[4],
        kWithCalendar[5],
        {" ", " "},
        kWithCalendar[6]},
       "empty row inserted below row 6",
       7},
      {"d",
       kPlain,
       browseWith,
       "d x <enter> 3<enter> 4<enter> 9",
       2,
       {{"Name", "Note"}, {"a", "1"}, {"d", "4"}},
       "rows 3 to 4 deleted",
       3},
      {"v, the viewer's edit",
       kPlain,
       browseWith,
       "1 v <enter> q 9",
       3,
       {{"Name", "Note"}, {"a", "1"}, {"b", "edited  "}, {"c", "3"}, {"d", "4"}},
       "cell 3,2 edited",
       3},
      {"cell editor",
       kPlain,
       CellEditor,
       "",
       3,
       {{"Name", "Note"}, {"a", "1"}, {"b", "edited  "}, {"c", "3"}, {"d", "4"}},
       "cell 3,2 edited",
       3},
      {"row insertion",
       kPlain,
       testing::followed<InsertRows>,
       "x <enter> 2<enter> 2<enter> 9",
       1,
       {{"Name", "Note"}, {"a", "1"}, {"", ""}, {"", ""}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       "2 rows inserted below row 2",
       3},
      {"row deletion",
       kPlain,
       testing::followed<DeleteRows>,
       "x <enter> 2<enter> 2<enter> 9",
       1,
       {{"Name", "Note"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       "row 2 deleted",
       2},
      {"column insertion",
       kPlain,
       testing::followed<TableStructureMenu>,
       "3 x <enter> 2<enter> New<enter> 9 8",
       1,
       {{"Name", "New", "Note"},
        {"a", " ", "1"},
        {"b", " ", "2"},
        {"c", " ", "3"},
        {"d", " ", "4"}},
       "column 2 inserted",
       1},
      {"column deletion",
       kPlain,
       testing::followed<TableStructureMenu>,
       "4 x <enter> 1<enter> 9",
       1,
       {{"Note"}, {"1"}, {"2"}, {"3"}, {"4"}},
       "column 1 deleted",
       1},
      {"column renaming",
       kPlain,
       testing::followed<TableStructureMenu>,
       "2 x 3 Title<enter> 8 8",
       1,
       {{"Name", "Title"}, {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}},
       "column names edited",
       1},
      {"calendar-row deletion",
       kWithCalendar,
       testing::followed<DeleteCalendarRows>,
       "x <enter> 7<enter> 7<enter> 9",
       1,
       {kWithCalendar[0], kWithCalendar[1], kWithCalendar[2], kWithCalendar[3], kWithCalendar[4],
        kWithCalendar[5]},
       "row 7 deleted",
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table of the previous case is dropped first, so that no case starts with the rows or the
    // history of another.
    fixture.table.reset();
    fixture.openTable(c.table);
    // The raw bytes are kept, not the parsed rows, so an undo that restores the cells but changes
    // quoting or line ends fails too.
    const std::string before = fileText(WorkTable::kFile);
    const int columns = static_cast<int>(c.table.front().size());
    // Column 2 matters to the cell editor case, which has an empty script and so cannot move to
    // the cell it edits.
    run(c.operation, c.keys, c.row, 2);
    const int changedColumns = static_cast<int>(c.changed.front().size());
    // The file is read with the column count after the change, as inserting or deleting a column
    // alters it. A change that went wrong ends the test here, before its undo could be blamed.
    ASSERT_EQ(readWorkTable(changedColumns), c.changed);
    const std::string after = fileText(WorkTable::kFile);

    // Starts on row 1, so the cursor row checked below comes from the undo wherever that row is
    // not 1.
    Session& undone = browse("u 9", 1);
    EXPECT_EQ(fileText(WorkTable::kFile), before);
    EXPECT_EQ(undone.state.columnCount, columns);
    EXPECT_EQ(undone.state.rowCount, static_cast<int>(c.table.size()));
    // The remembered row can lie below the end of the restored table, so the limit is its row
    // count.
    EXPECT_EQ(undone.state.cursorRow, std::min(c.cursorAfterUndo, undone.state.rowCount));
    EXPECT_TRUE(fixture.transcript().contains(std::string("undone: ") + c.description + "\n"));

    // Redo must give the bytes of the change itself, and the column and row counts must follow the
    // table in both directions.
    Session& redone = browse("r 9", 1);
    EXPECT_EQ(fileText(WorkTable::kFile), after);
    EXPECT_EQ(redone.state.columnCount, changedColumns);
    EXPECT_EQ(redone.state.rowCount, static_cast<int>(c.changed.size()));
    EXPECT_TRUE(fixture.transcript().contains(std::string("redone: ") + c.description + "\n"));
  }
}

TEST_F(UndoTest, CalendarCreationIsUndoneAndRedone) {
  fixture.openTable(kPlain);
  const std::string before = fileText(WorkTable::kFile);
  run(testing::followed<CreateCalendar>, "2024<enter> 9");
  const std::string after = fileText(WorkTable::kFile);
  // Makes sure that the calendar is really there; without it the jump to row 400 below would not
  // be far outside the restored table.
  ASSERT_GT(fixture.state.rowCount, 300);

  // The cursor is sent far down into the calendar before the undo, which then takes those rows
  // away. The calendar began at row 6, below the 5 rows of the plain table, so the cursor has to
  // end on 5.
  Session& undone = browse("7 400<enter> u 9");
  EXPECT_EQ(fileText(WorkTable::kFile), before);
  EXPECT_EQ(undone.state.rowCount, 5);
  EXPECT_EQ(undone.state.cursorRow, 5);  // the first row of the calendar, clamped to the table
  EXPECT_TRUE(fixture.transcript().contains("undone: calendar 2024 added\n"));
  browse("r 9");
  EXPECT_EQ(fileText(WorkTable::kFile), after);
}

TEST_F(UndoTest, SeveralLevelsAndBack) {
  fixture.openTable(kPlain);
  const std::string original = fileText(WorkTable::kFile);
  // Row 5 moves up to row 2, one place at a time.
  browse("q q q 9", 5);
  // The index counts from 0, so [1] is row 2.
  EXPECT_EQ(readWorkTable(2)[1], (Row{"d", "4"}));
  const std::string moved = fileText(WorkTable::kFile);

  // The three moves were 5 to 4, 4 to 3 and 3 to 2. Undo takes the newest first: "row 3 moved up"
  // brings "d" back to row 3, then "row 4 moved up" brings it to row 4, index 3. The cursor lands
  // on 3, the upper row of the last swap undone.
  Session& s = browse("u u 9", 2);
  EXPECT_EQ(readWorkTable(2)[3], (Row{"d", "4"}));
  EXPECT_EQ(s.state.cursorRow, 3);
  EXPECT_TRUE(fixture.transcript().contains("undone: row 3 moved up\n"));
  EXPECT_TRUE(fixture.transcript().contains("undone: row 4 moved up\n"));
  browse("u u 9");  // one more than there is
  EXPECT_EQ(fileText(WorkTable::kFile), original);
  EXPECT_TRUE(fixture.transcript().contains("nothing to undo\n"));
  // Three moves can be redone; the fourth r finds none and must leave the file as it is.
  browse("r r r r 9");
  EXPECT_EQ(fileText(WorkTable::kFile), moved);
  EXPECT_TRUE(fixture.transcript().contains("nothing to redo\n"));
}

// A file system where no file gets a second name (FAT, exFAT, some network shares: link()
// fails with EPERM), for the test's life.
class WithoutFileLinks {
 public:
  // The setting is global, not tied to this object, so it stays in force until the destructor
  // clears it.
  WithoutFileLinks() { failFileLinksWith(EPERM); }
  // 0 lets links succeed again. A destructor does this even when a failed ASSERT leaves the test
  // early, so later tests are not affected.
  ~WithoutFileLinks() { failFileLinksWith(0); }
  // A copy would clear the setting at its own end, while the first object still counts on it.
  WithoutFileLinks(const WithoutFileLinks&) = delete;
  WithoutFileLinks& operator=(const WithoutFileLinks&) = delete;
};

TEST_F(UndoTest, WhereFilesGetNoSecondNameTheVersionsAreCopies) {
  const WithoutFileLinks noLinks;
  fixture.openTable(kPlain);
  const std::string original = fileText(WorkTable::kFile);
  browse("q q 9", 4);
  const std::string moved = fileText(WorkTable::kFile);
  browse("u u 9", 2);
  EXPECT_EQ(fileText(WorkTable::kFile), original);
  EXPECT_TRUE(fixture.transcript().contains("undone: row 3 moved up\n"));
  EXPECT_FALSE(fixture.transcript().contains("not available"));
  browse("r r 9");
  EXPECT_EQ(fileText(WorkTable::kFile), moved);
  // After two undos and two redos both versions must be back on the undo side, with none lost or
  // doubled on the way.
  EXPECT_EQ(fixture.workTable().history().count(VersionHistory::Side::undo), 2);
}

TEST_F(UndoTest, WhereNeitherASecondNameNorACopyCanBeMadeTheFirstUndoSaysWhy) {
  const WithoutFileLinks noLinks;
  fixture.openTable(kPlain);
  // The names the next versions would be kept under are taken by directories: no copy can
  // take their place either.
  int next = 0;
  {
    // A history of its own finds out which number is in use, so the test need not assume where
    // counting starts.
    VersionHistory probe;
    writeFile("probe.txt", "x");
    ASSERT_TRUE(probe.keep(VersionHistory::Side::undo, "probe.txt", 1, {}));
    // "f_undo_" has 7 characters, so substr(7) begins at the number, and stoi stops at the dot:
    // "f_undo_03.txt" gives 3, and next becomes 4.
    next = std::stoi(probe.newest(VersionHistory::Side::undo)->file.substr(7)) + 1;
  }
  // Twenty names are blocked, far more than the two moves below need. The inner directory "keep"
  // makes each one non-empty, so it can be neither replaced by a file nor removed as an empty
  // directory.
  for (int number = next; number < next + 20; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "f_undo_%02d.txt/keep", number);
    std::filesystem::create_directories(name);
  }
  browse("q q 9", 4);
  const std::string moved = fileText(WorkTable::kFile);
  browse("u u 9", 2);
  // The moves were made without a kept version, so u has nothing to go back to and must leave the
  // moved rows alone.
  EXPECT_EQ(fileText(WorkTable::kFile), moved);
  const std::string message = "Undo is not available in this directory: cannot replace f_undo_";
  // The reason is given once, although u is pressed twice.
  EXPECT_EQ(fixture.transcript().count(message), 1) << fixture.transcript().text();
  EXPECT_TRUE(fixture.transcript().contains(": Is a directory.\n"));
  EXPECT_TRUE(fixture.transcript().contains("nothing to undo\n"));
}

TEST_F(UndoTest, NothingToUndoSaysSoBelowTheFooterAndChangesNothing) {
  fixture.openTable(kPlain);
  const std::string before = fileText(WorkTable::kFile);
  // The 3 takes the cursor from row 1 to row 2, and a u without effect must leave it there.
  Session& s = browse("3 u 9");
  EXPECT_EQ(fileText(WorkTable::kFile), before);
  EXPECT_EQ(s.state.cursorRow, 2);
  const std::string screen = fixture.transcript().lastScreen();
  const std::string footerEnd = "<d>delete   <h>help\n";
  // The footer must still be on the screen: the notice is added below it and does not take its
  // place.
  ASSERT_NE(screen.find(footerEnd), std::string::npos) << screen;
  // The row command line, then the notice.
  EXPECT_EQ(screen.substr(screen.size() - std::string("nothing to undo\n").size()),
            "nothing to undo\n");
  // The notice is gone from the frame after it.
  browse("u 3 9");
  EXPECT_EQ(fixture.transcript().lastScreen().find("nothing to undo"), std::string::npos);
}

TEST_F(UndoTest, UndoAndRedoDoNothingOutsideNormalBrowsing) {
  fixture.openTable(kPlain);
  // One real move comes first, so that a u acting in the wrong mode would have something to undo
  // and would change the file.
  browse("q 9", 3);
  const std::string moved = fileText(WorkTable::kFile);
  for (const GridMode mode : {GridMode::viewOnly, GridMode::copyRow, GridMode::insertRow}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Session& s = fixture.start(keys("u U r 9"));
    GridBrowser(s, fixture.workTable(), mode, s.state.cursorRow);
    EXPECT_EQ(fileText(WorkTable::kFile), moved);
    EXPECT_FALSE(fixture.transcript().contains("undone"));
    // Covers both "nothing to undo" and "nothing to redo": in these modes the keys must not even
    // give a notice.
    EXPECT_FALSE(fixture.transcript().contains("nothing to"));
  }
  // Nor in the view-only grid that the deletion opens.
  browse("d x u <enter> 0<enter> 0<enter> 9", 2);
  EXPECT_EQ(fileText(WorkTable::kFile), moved);
  EXPECT_FALSE(fixture.transcript().contains("undone"));
}

TEST_F(UndoTest, ASaveStartsANewHistory) {
  fixture.openTable(kPlain);
  browse("q 9", 3);
  const std::string moved = fileText(WorkTable::kFile);
  run(SaveTable, "x 8 1");
  browse("u 9");
  EXPECT_EQ(fileText(WorkTable::kFile), moved);
  EXPECT_TRUE(fixture.transcript().contains("nothing to undo\n"));
  // The kept files must go along with the history, or they would be left behind in the working
  // directory.
  for (const auto& name : listFiles(".")) EXPECT_FALSE(isKeptVersionFile(name)) << name;
}

TEST_F(UndoTest, LoadingAnotherTableStartsANewHistory) {
  fixture.start("");
  fixture.loadTable("Name;Note\r\na;1\r\nb;2\r\n", "one.csv");
  fixture.carry();
  browse("q 9", 3);
  // Proves that the move was made, so there was a history for the second load to end.
  ASSERT_EQ(readWorkTable(2)[1], (Row{"b", "2"}));
  fixture.start("");
  fixture.loadTable("Name;Note\r\nx;1\r\ny;2\r\n", "two.csv");
  fixture.carry();
  const std::string loaded = fileText(WorkTable::kFile);
  browse("u 9");
  EXPECT_EQ(fileText(WorkTable::kFile), loaded);
  EXPECT_TRUE(fixture.transcript().contains("nothing to undo\n"));
  for (const auto& name : listFiles(".")) EXPECT_FALSE(isKeptVersionFile(name)) << name;
}

}  // namespace
}  // namespace vorkal
