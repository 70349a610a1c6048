// Every entry of every menu table runs once (the grid's own table has its test beside the
// grid): each menu lists its entries from its table, and each entry has a run here that
// shows what the entry did.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/code_page_selection.h"
#include "app/start_up.h"
#include "cell/cell_viewer.h"
#include "editing/columns.h"
#include "editing/edit_loop.h"
#include "editing/save_table.h"
#include "support/flow_fixture.h"
#include "support/followed_flow.h"
#include "tables/new_table.h"
#include "tables/table_chooser.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;

// A header and three data rows in three columns. With the cursor put at row 2, column 1, there is
// a row below and a column to the right, so the viewer's moves have somewhere to go.
const std::vector<Row> kTable{
    {"Name", "Note", "Sum"}, {"a", "b", "1"}, {"c", "d", "2"}, {"e", "f", "3"}};

// What one entry's run shows: a text of the transcript, or a check of its own.
struct EntryRun {
  // Written in the notation of keys() and starting where Menu::run starts: an entry of the edit
  // menu needs a leading "2" to get there from the editing loop. What follows the entry's own key
  // answers its prompts or leaves the flow.
  std::string script;
  // Empty means that no particular text is expected.
  std::string shows;
  // Called after the flow has ended, so it sees the final state, calls and files. Null where the
  // printed text is enough.
  std::function<void(FlowFixture&)> check = nullptr;
};

struct Menu {
  const char* name;
  // Taken from the program's own table, so an entry added there fails the test until it gets a run
  // here.
  std::vector<MenuKey> entries;
  std::function<void(FlowFixture&, Session&)> run;
  // The whole key string of the entry, not the key pressed: "vV" is one entry, and its script
  // presses just one of the two letters.
  std::map<std::string, EntryRun> runs;  ///< by the entry's keys
};

// Compares beginnings only; the blank that ends "editor " keeps a longer program name from
// matching.
bool called(const FlowFixture& fixture, const std::string& start) {
  for (const auto& call : fixture.processes.calls) {
    if (call.starts_with(start)) return true;
  }
  return false;
}

std::vector<Menu> menus() {
  const auto loop = [](FlowFixture& f, Session& s) { EditingLoop(s, f.workTable()); };
  const auto viewer = [](FlowFixture& f, Session& s) { CellViewer(s, f.workTable()); };
  // Captures the numbers by value because the returned check outlives this call. From the start at
  // (2, 1), "1" leads to (2, 2). The run for "2" therefore presses "1" first: if "2" did nothing,
  // the cursor would stay at column 2 and the check would fail.
  const auto cursorAt = [](int row, int column) {
    return [row, column](FlowFixture& f) {
      // The flow's changes are read from the session's state; the fixture's own state holds what
      // was set before the start.
      EXPECT_EQ(f.session->state.cursorRow, row);
      EXPECT_EQ(f.session->state.cursorColumn, column);
    };
  };
  return {
      {"main menu",
       mainMenuKeys(),
       [](FlowFixture&, Session& s) { MainMenu(s); },
       {{"1", {"1 8", "<3> table/file selection"}},
        {"2", {"2 8", "<1> creating a table (*.csv format)"}},
        {"8", {"8", "The End\n"}}}},
      {"code page menu",
       codePageMenuKeys(),
       [](FlowFixture&, Session& s) { SelectCodePage(s); },
       {{"1", {"1 4", "Windows-1258"}},
        {"2", {"2 3 2<enter>", "Active code page: 1251"}},
        {"3", {"3 1<enter>", "Active code page: 1250"}},
        {"4",
         {"4", "",
          [](FlowFixture& f) { EXPECT_FALSE(f.transcript().contains("Active code page")); }}}}},
      {"table chooser",
       chooserMenuKeys(),
       [](FlowFixture&, Session& s) { s.state.chosenTable = ChooseTable(s, "csv").table; },
       {{"1", {"1 8", "        1  plan.csv"}},
        {"2", {"2 x 8", "<3> print all remaining"}},
        {"3",
         {"3 1<enter>", "",
          [](FlowFixture& f) { EXPECT_EQ(f.session->state.chosenTable, "plan.csv"); }}},
        {"8", {"8", "", [](FlowFixture& f) { EXPECT_EQ(f.session->state.chosenTable, ""); }}}}},
      {"editing loop",
       editingLoopKeys(),
       loop,
       {{"vV", {"v", "<...> any other key to continue"}},
        {"1\r", {"1 9", "", [](FlowFixture& f) { EXPECT_TRUE(called(f, "editor ")); }}},
        {"2", {"2 8", "<6> delete calendar rows"}},
        {"3", {"3 9", "table = plan.csv"}},
        {"9", {"9 x 8 1", "save to (*.csv, *.htm) =========="}}}},
      {"edit menu",
       editMenuKeys(),
       loop,
       {{"1", {"2 1 x <enter> 0<enter>", "line number for (under) you insert = "}},
        {"2", {"2 2 x <enter> 1<enter> 1<enter>", "backup/archive to ===="}},
        {"3", {"2 3 9", "table = plan.csv"}},
        {"4", {"2 4 8", "<4> deleting columns"}},
        {"5", {"2 5 1999<enter> x", "calendar for year = "}},
        {"6", {"2 6 x <enter> 1<enter> 1<enter>", "line number to start deletion (line > 1) = "}},
        {"8",
         {"2 8", "", [](FlowFixture& f) { EXPECT_EQ(f.transcript().count("<2> edit menu"), 2); }}},
        {"vV", {"2 V", "<...> any other key to continue"}},
        {"9", {"2 9 x 8 1", "save to (*.csv, *.htm) =========="}}}},
      {"table structure",
       tableStructureKeys(),
       [](FlowFixture& f, Session& s) { testing::followed<TableStructureMenu>(s, f.workTable()); },
       {{"1", {"1 8", "column names list"}},
        {"2", {"2 8 8", "editing column names"}},
        {"3",
         {"3 x <enter> 9<enter> Total<enter> 9 8", "",
          [](FlowFixture&) {
            // Read with four columns because one was added; with three, "Total" would fall into
            // the second row. The typed 9 lies beyond the last column, and the new column lands at
            // the end.
            EXPECT_EQ(testing::readWorkTable(4).front(), (Row{"Name", "Note", "Sum", "Total"}));
          }}},
        {"4", {"4 x <enter> 0<enter> 8", "column number to delete = "}},
        {"8", {"8", ""}}}},
      {"new table menu",
       newTableMenuKeys(),
       [](FlowFixture&, Session& s) { CreateTable(s); },
       {{"1", {"1 diary<enter> 2<enter> Day<enter> Note<enter> 2", "new table = diary.csv"}},
        {"8", {"8", "", [](FlowFixture& f) { EXPECT_EQ(f.transcript().count("<8> exit"), 1); }}}}},
      {"save/copy menu",
       saveCopyMenuKeys(),
       [](FlowFixture& f, Session& s) { SaveCopyMenu(s, f.workTable()); },
       {{"2",
         {"2 copy<enter> x 8 1", "",
          [](FlowFixture&) {
            // 15 is the length of the header line: 4 + 1 + 4 + 1 + 3 characters and the two of the
            // line end.
            EXPECT_EQ(testing::fileText("copy.csv").substr(0, 15), "Name;Note;Sum\r\n");
          }}},
        {"3", {"3 x", "The word-index program was not started"}},
        {"8", {"8 1", "<1> or <Enter> continue editing"}}}},
      {"exit menu",
       exitMenuKeys(),
       [](FlowFixture& f, Session& s) { SaveCopyMenu(s, f.workTable()); },
       {{"1\r",
         {"8 <enter>", "",
          [](FlowFixture& f) { EXPECT_EQ(f.transcript().count("<9> end of program"), 1); }}},
        {"9", {"8 9", "The End\n"}}}},
      {"cell viewer",
       cellViewerKeys(),
       viewer,
       {{"1", {"1 x", "", cursorAt(2, 2)}},
        {"2", {"1 2 x", "", cursorAt(2, 1)}},
        {"3", {"3 x", "", cursorAt(3, 1)}},
        {"4", {"3 4 x", "", cursorAt(2, 1)}},
        {"bB", {"b x", "", [](FlowFixture& f) { EXPECT_TRUE(called(f, "file-manager ")); }}},
        {"\r", {"<enter> x", "", [](FlowFixture& f) { EXPECT_TRUE(called(f, "editor ")); }}}}},
  };
}

TEST(MenuTables, EveryEntryOfEveryMenuRunsOnce) {
  for (const Menu& menu : menus()) {
    // No entry without its run here, nor the reverse.
    EXPECT_EQ(menu.entries.size(), menu.runs.size()) << menu.name;
    for (const MenuKey& entry : menu.entries) {
      // PrintToString escapes the keys, so that an entry such as "\r" stays readable in the
      // failure message.
      SCOPED_TRACE(std::string(menu.name) + ": " + ::testing::PrintToString(entry.keys) + " " +
                   entry.label);
      const auto run = menu.runs.find(entry.keys);
      // Equal sizes alone would miss an entry exchanged for another; this finds it. It must be an
      // ASSERT, as the lines below dereference the iterator.
      ASSERT_NE(run, menu.runs.end());
      // A new fixture for each entry, so that no run starts from the cursor or transcript of the
      // one before.
      FlowFixture fixture;
      fixture.openTable(kTable);
      // The table that the scripts choose as number 1.
      testing::writeFile("plan.csv", "Name;Note;Sum\r\na;b;1\r\n");
      fixture.state.cursorRow = fixture.state.savedRow = 2;
      fixture.state.cursorColumn = 1;
      // Counts the header too: 4 here.
      fixture.state.rowCount = static_cast<int>(kTable.size());
      fixture.start(keys(run->second.script));
      // The exit code is not compared, since some entries end the program and others return from
      // the menu.
      fixture.run([&](Session& session) { menu.run(fixture, session); });
      EXPECT_TRUE(fixture.transcript().contains(run->second.shows)) << run->second.shows;
      if (run->second.check) run->second.check(fixture);
      // Whatever the entry did, the work table must still begin with its header. The first item is
      // the same for any column count, so this also holds after a column was added.
      EXPECT_EQ(testing::readWorkTable(3).front().front(), "Name");
    }
  }
}

}  // namespace
}  // namespace vorkal
