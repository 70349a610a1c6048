#include "editing/edit_loop.h"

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
#include "grid/grid_browser.h"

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

void printMenu(Session& s) {
  Console& console = s.console;
  console.printLine();
  console.printLine("<v> view");
  console.printLine("<1> or <Enter> edit");
  console.printLine("    Save in working dir: " +
                    shownFileName(s.state.workDir, s.state.codePageNumber()));
  console.printLine("    Select the UTF-8 format when saving the record.");
  console.printLine("    space$(2)/Enter in text line = next line");
  console.printLine("<2> edit menu");
  console.printLine("<3> main menu");
  console.printLine("<9> save/copy, indexing, end");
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

// Keys shared by the loop and its edit menu. Returns false for a key that is not one of
// them.
bool runLoopKey(Session& s, WorkTable& table, const std::string& key) {
  if (key == "v" || key == "V") {
    viewCell(s, table);
    return true;
  }
  if (key == "9") {
    SaveTable(s, table);
    return true;
  }
  return false;
}

void EditMenu(Session& s, WorkTable& table) {
  Console& console = s.console;
  for (const char* line : {"", "---------------------------", "<1> inserting new rows",
                           "<2> deleting rows", "<3> main menu", "<4> editing table structure",
                           "<5> creating a calendar", "<6> delete calendar rows", "<8> exit", ""}) {
    console.printLine(line);
  }
  const std::string key = console.readKey();
  if (key == "1") {
    InsertRows(s, table);
  } else if (key == "2") {
    DeleteRows(s, table);
  } else if (key == "3") {
    s.state.editMode = EditMode::browse;
    s.state.cursorRow = s.state.savedRow;
    GridBrowser(s, table);
    console.clearScreen();
  } else if (key == "4") {
    TableStructureMenu(s, table);
  } else if (key == "5") {
    CreateCalendar(s, table);
  } else if (key == "6") {
    DeleteCalendarRows(s, table);
  } else {
    runLoopKey(s, table, key);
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
  EditingLoop(s, table);
}

void EditingLoop(Session& s, WorkTable& table) {
  for (;;) {
    s.state.editMode = EditMode::browse;
    s.console.clearScreen();
    raiseFromColumnNames(s.state);
    printHeader(s);
    printMenu(s);
    for (bool handled = false; !handled;) {
      const std::string key = s.console.readKey();
      handled = true;
      if (key == "1" || key == "\r") {
        editCell(s, table);
      } else if (key == "2") {
        EditMenu(s, table);
      } else if (key == "3") {
        browse(s, table);
      } else {
        handled = runLoopKey(s, table, key);
      }
    }
  }
}

}  // namespace vorkal
