#include "editing/edit_loop.h"

#include <array>

#include "cell/cell_editor.h"
#include "cell/cell_viewer.h"
#include "core/file_names.h"
#include "core/key_menu_loop.h"
#include "core/text.h"
#include "editing/calendar_flows.h"
#include "editing/columns.h"
#include "editing/edit_rows.h"
#include "editing/load_table.h"
#include "editing/save_table.h"
#include "editing/table_menu.h"
#include "grid/grid_browser.h"
#include "platform/program_end.h"

namespace vorkal {
namespace {

void raiseFromColumnNames(AppState& st) {
  if (st.cursorRow == 1) st.cursorRow = 2;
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

// The grid for free browsing; its last top-left cell is the one offered for editing.
void browse(Session& s, WorkTable& table) {
  s.state.editMode = EditMode::browse;
  s.state.cursorRow = s.state.savedRow;
  GridBrowser(s, table);
  s.state.savedRow = s.state.cursorRow;
  s.console.clearScreen();
}

void viewCell(Session& s, WorkTable& table) {
  raiseFromColumnNames(s.state);
  CellViewer(s, table);
}

void editCell(Session& s, WorkTable& table) {
  s.console.printLine("---------------------------");
  raiseFromColumnNames(s.state);
  s.state.savedRow = s.state.cursorRow;
  CellEditor(s, table);
  browse(s, table);
}

MenuResult viewCellEntry(TableMenu& m) {
  viewCell(m.s, m.table);
  return MenuResult::keep;
}

MenuResult saveEntry(TableMenu& m) {
  SaveTable(m.s, m.table);
  return MenuResult::keep;
}

// The edit menu: one key, then back to the editing loop. "v" and "9" act as in the loop;
// every other key leaves the menu.
const std::array<TableMenuEntry, 9> kEditMenu{{
    {"1", "<1> inserting new rows",
     [](TableMenu& m) { return InsertRows(m.s, m.table), MenuResult::leave; }},
    {"2", "<2> deleting rows",
     [](TableMenu& m) { return DeleteRows(m.s, m.table), MenuResult::leave; }},
    {"3", "<3> main menu",
     [](TableMenu& m) {
       m.s.state.editMode = EditMode::browse;
       m.s.state.cursorRow = m.s.state.savedRow;
       GridBrowser(m.s, m.table);
       m.s.console.clearScreen();
       return MenuResult::leave;
     }},
    {"4", "<4> editing table structure",
     [](TableMenu& m) { return TableStructureMenu(m.s, m.table), MenuResult::leave; }},
    {"5", "<5> creating a calendar",
     [](TableMenu& m) { return CreateCalendar(m.s, m.table), MenuResult::leave; }},
    {"6", "<6> delete calendar rows",
     [](TableMenu& m) { return DeleteCalendarRows(m.s, m.table), MenuResult::leave; }},
    {"8", "<8> exit", [](TableMenu&) { return MenuResult::leave; }},
    {"vV", "", viewCellEntry},
    {"9", "", saveEntry},
}};

void EditMenu(Session& s, WorkTable& table) {
  Console& console = s.console;
  console.printLine();
  console.printLine("---------------------------");
  for (const auto& entry : kEditMenu) {
    if (!entry.label.empty()) console.printLine(entry.label);
  }
  console.printLine();
  TableMenu menu{s, table};
  runMenuEntry(kEditMenu, console.readKey(), menu);
}

// The editing loop's keys, in the order its menu shows them; the notes on editing follow
// the edit entry.
const std::array<TableMenuEntry, 5> kEditingLoop{{
    {"vV", "<v> view", viewCellEntry},
    {"1\r", "<1> or <Enter> edit",
     [](TableMenu& m) { return editCell(m.s, m.table), MenuResult::keep; }},
    {"2", "<2> edit menu", [](TableMenu& m) { return EditMenu(m.s, m.table), MenuResult::keep; }},
    {"3", "<3> main menu", [](TableMenu& m) { return browse(m.s, m.table), MenuResult::keep; }},
    {"9", "<9> save/copy, indexing, end", saveEntry},
}};

void printMenu(Session& s) {
  Console& console = s.console;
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

void EditTable(Session& s) {
  ItemMarks marks = LoadTable(s);
  WorkTable table(s.state.columnCount, std::move(marks));
  table.markChangesOf(s.state.tableName);
  s.state.editMode = EditMode::browse;
  GridBrowser(s, table);
  s.console.clearScreen();
  try {
    EditingLoop(s, table);
  } catch (const ProgramEnd&) {
    // The loop ends only with the program.
    table.endWithProgram();
    throw;
  }
}

void EditingLoop(Session& s, WorkTable& table) {
  for (;;) {
    s.state.editMode = EditMode::browse;
    s.console.clearScreen();
    raiseFromColumnNames(s.state);
    printHeader(s);
    printMenu(s);
    TableMenu menu{s, table};
    // Keys that select nothing are read past; the menu is shown again after a choice.
    while (runMenuEntry(kEditingLoop, s.console.readKey(), menu) == MenuResult::ignored) {
    }
  }
}

std::vector<MenuKey> editingLoopKeys() {
  return menuKeys(kEditingLoop);
}

std::vector<MenuKey> editMenuKeys() {
  return menuKeys(kEditMenu);
}

}  // namespace vorkal
