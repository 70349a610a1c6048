#include "editing/edit_loop.h"

#include <array>

#include "cell/cell_editor.h"
#include "cell/cell_viewer.h"
#include "core/cursor.h"
#include "core/file_names.h"
#include "core/text.h"
#include "editing/calendar_flows.h"
#include "editing/columns.h"
#include "editing/edit_rows.h"
#include "editing/flow_outcome.h"
#include "editing/load_table.h"
#include "editing/save_table.h"
#include "editing/table_menu.h"
#include "grid/grid_browser.h"
#include "ui/menu.h"

namespace vorkal {
namespace {

void raiseFromColumnNames(AppState& st) {
  Cursor(st).raiseFromColumnNames();
}

void printHeader(Session& s) {
  const AppState& st = s.state;
  s.console.print(shownFileName(st.tableName, st.codePageNumber()));
  s.console.zoneAdvance();
  s.console.print("  edit row = ");
  s.console.printNumber(st.cursorRow);
  s.console.print("  edit column = ");
  s.console.printNumber(st.cursorColumn);
  s.console.printLine();
}

// The one place the editing flows open the grid: in `mode`, on `row`. On return
// `cursorRow` and `cursorColumn` name the top-left cell of its last frame.
void openGrid(Session& s, WorkTable& table, int row, GridMode mode = GridMode::browse) {
  GridBrowser(s, table, mode, row);
}

// The grid for free browsing; its last top-left cell is the one offered for editing when
// `remember`.
void browse(Session& s, WorkTable& table, bool remember) {
  openGrid(s, table, s.state.savedRow);
  if (remember) s.state.savedRow = s.state.cursorRow;
  s.console.clearScreen();
}

void viewCell(Session& s, WorkTable& table) {
  raiseFromColumnNames(s.state);
  CellViewer(s, table);
}

FlowOutcome editCell(Session& s, WorkTable& table) {
  s.console.printLine("---------------------------");
  raiseFromColumnNames(s.state);
  s.state.savedRow = s.state.cursorRow;
  CellEditor(s, table);
  return FlowOutcome::browse();
}

FlowOutcome viewCellEntry(TableMenu& m) {
  viewCell(m.s, m.table);
  return FlowOutcome::menu();
}

FlowOutcome saveEntry(TableMenu& m) {
  return SaveTable(m.s, m.table);
}

// The edit menu: one key, then back to the editing loop. "v" and "9" act as in the loop;
// every other key leaves the menu.
const std::array<TableFlowEntry, 9> kEditMenu{{
    {"1", "<1> inserting new rows", [](TableMenu& m) { return InsertRows(m.s, m.table); }},
    {"2", "<2> deleting rows", [](TableMenu& m) { return DeleteRows(m.s, m.table); }},
    {"3", "<3> main menu", [](TableMenu&) { return FlowOutcome::look(); }},
    {"4", "<4> editing table structure",
     [](TableMenu&) { return FlowOutcome{FlowOutcome::To::structure}; }},
    {"5", "<5> creating a calendar", [](TableMenu& m) { return CreateCalendar(m.s, m.table); }},
    {"6", "<6> delete calendar rows",
     [](TableMenu& m) { return DeleteCalendarRows(m.s, m.table); }},
    {"8", "<8> exit", [](TableMenu&) { return FlowOutcome::menu(); }},
    {"vV", "", viewCellEntry},
    {"9", "", saveEntry},
}};

FlowOutcome EditMenu(Session& s, WorkTable& table) {
  std::vector<std::string> lines{"", "---------------------------"};
  for (const auto& entry : kEditMenu) {
    if (!entry.label.empty()) lines.emplace_back(entry.label);
  }
  lines.emplace_back();
  TableMenu menu{s, table};
  return RunMenu(printedMenu(s.console, std::move(lines), true), kEditMenu, menu);
}

// The editing loop's keys, in the order its menu shows them; the notes on editing follow
// the edit entry.
const std::array<TableFlowEntry, 5> kEditingLoop{{
    {"vV", "<v> view", viewCellEntry},
    {"1\r", "<1> or <Enter> edit", [](TableMenu& m) { return editCell(m.s, m.table); }},
    {"2", "<2> edit menu", [](TableMenu& m) { return EditMenu(m.s, m.table); }},
    {"3", "<3> main menu", [](TableMenu&) { return FlowOutcome::browse(); }},
    {"9", "<9> save/copy, indexing, end", saveEntry},
}};

void printMenu(Session& s) {
  Console& console = s.console;
  console.clearScreen();
  raiseFromColumnNames(s.state);
  printHeader(s);
  console.printLine();
  for (const auto& entry : kEditingLoop) {
    console.printLine(entry.label);
    if (entry.keys != "1\r") continue;
    console.printLine("    Save in working dir: " +
                      shownFileName(s.state.workDir, s.state.codePageNumber()));
    console.printLine("    Select the UTF-8 format when saving the record.");
    console.printLine("    space$(2)/Enter in text line = next line");
  }
}

}  // namespace

FlowOutcome FollowOutcome(Session& s, WorkTable& table, FlowOutcome outcome) {
  using To = FlowOutcome::To;
  for (;;) {
    switch (outcome.to) {
      case To::menu:
      case To::end:
        return outcome;
      case To::browse:
      case To::look:
        browse(s, table, outcome.to == To::browse);
        return FlowOutcome::menu();
      case To::grid:
        openGrid(s, table, outcome.row, outcome.mode);
        outcome = FlowOutcome{outcome.then};
        break;
      case To::structure:
        outcome = TableStructureMenu(s, table);
        break;
    }
  }
}

void EditTable(Session& s) {
  ItemMarks marks = LoadTable(s);
  WorkTable table(s.state.columnCount, std::move(marks));
  table.markChangesOf(s.state.tableName);
  openGrid(s, table, s.state.cursorRow);
  s.console.clearScreen();
  // The loop ends only with the program: when the user ends it, or when the input ends.
  try {
    EditingLoop(s, table);
  } catch (...) {
    table.endWithProgram();
    throw;
  }
  table.endWithProgram();
}

void EditingLoop(Session& s, WorkTable& table) {
  TableMenu menu{s, table};
  MenuScreen screen;
  screen.show = [&s] { printMenu(s); };
  screen.readKey = [&s] { return s.console.readKey(); };
  // Keys that select nothing are read past; the menu is shown again after a choice.
  for (;;) {
    if (FollowOutcome(s, table, RunMenu(screen, kEditingLoop, menu)).to == FlowOutcome::To::end)
      return;
  }
}

std::vector<MenuKey> editingLoopKeys() {
  return menuKeys(kEditingLoop);
}

std::vector<MenuKey> editMenuKeys() {
  return menuKeys(kEditMenu);
}

}  // namespace vorkal
