#include "editing/columns.h"

#include <algorithm>

#include "core/file_names.h"
#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/text.h"
#include "core/write_failure.h"
#include "editing/edit_rows.h"
#include "grid/grid_browser.h"

namespace vorkal {
namespace {

constexpr const char* kDashes = "---------------------------";

// A typed name kept to what a cell may hold: no ";" and no double quote.
std::string cleanName(std::string name) {
  std::replace(name.begin(), name.end(), ';', ',');
  std::replace(name.begin(), name.end(), '"', '\'');
  return name;
}

std::vector<std::string> columnNames(WorkTable& table) {
  Row names;
  table.readRow(1, names);
  names.resize(static_cast<std::size_t>(table.columnCount()));
  return names;
}

void printNumbered(Console& console, int number, const std::string& name) {
  console.print(consoleNumber(number));
  console.zoneAdvance();
  console.printLine(shownText(name));
}

void listColumns(Session& s, WorkTable& table) {
  s.console.printLine(kDashes);
  s.state.editMode = EditMode::viewOnly;
  s.console.printLine("column names list");
  s.console.printLine();
  const auto names = columnNames(table);
  for (std::size_t i = 0; i < names.size(); ++i) {
    printNumbered(s.console, static_cast<int>(i + 1), names[i]);
  }
}

void renameColumns(Session& s, WorkTable& table) {
  Console& console = s.console;
  console.printLine(kDashes);
  s.state.editMode = EditMode::viewOnly;
  console.printLine("editing column names");
  console.printLine();
  auto names = columnNames(table);
  if (names.empty()) return;
  // The walk goes round the columns until "8".
  for (std::size_t i = 0;;) {
    console.printLine(kDashes);
    const int number = static_cast<int>(i + 1);
    printNumbered(console, number, names[i]);
    console.printLine("<...> any key to continue,  <3> edit column name,  <8> end edit");
    const std::string key = console.readKey();
    if (key == "8") break;
    if (key == "3") {
      console.print(consoleNumber(number) + " ");
      names[i] = cleanName(promptText(console, "column name = "));
    }
    if (++i == names.size()) {
      console.printLine(kDashes);
      i = 0;
    }
  }
  if (table.rowCount() == 0) return;
  table.describeNextChange("column names edited");
  const auto failure = table.replaceRows(1, 1, std::vector<Row>{names});
  if (failure) ReportWriteFailure(s, *failure);
  s.state.columnNames = names;
}

void printTableLine(Session& s) {
  Console& console = s.console;
  console.print(shownFileName(s.state.tableName, s.state.codePageNumber()));
  console.zoneAdvance();
  console.print("  rows = ");
  console.printNumber(s.state.rowCount);
  console.print("  columns = ");
  console.printNumber(s.state.columnCount);
  console.printLine();
  console.printLine();
}

// Rewrites every row into `columnCount` cells and opens the grid on the remembered row.
bool rewriteColumns(Session& s, WorkTable& table, int columnCount, const WorkTable::RowMap& map) {
  ProgressLine progress(s.console, s.clock, "columns: rewriting", "rows");
  const auto failure = table.rewriteRows(columnCount, map, &progress);
  progress.finish();
  if (failure) {
    ReportWriteFailure(s, *failure);
    return false;
  }
  AppState& st = s.state;
  st.columnCount = table.columnCount();
  st.editMode = EditMode::browse;
  st.cursorRow = st.savedRow;
  GridBrowser(s, table);
  return true;
}

void insertColumn(Session& s, WorkTable& table) {
  ViewBeforeOperation(s, table,
                      {"Before inserting, the table is available for viewing.",
                       "You finish viewing with the <Enter> key."});
  printTableLine(s);
  s.console.printLine(
      "If the column number entered is greater than the total number of columns, a new column "
      "will be added.");
  const int count = table.columnCount();
  const int at = std::max(
      promptNumber(s.console, "column number in front of which we insert new column = "), 1);
  std::string name = cleanName(promptText(s.console, "name for newly inserted column = "));
  if (name.empty()) name = " ";
  const auto place = static_cast<std::size_t>(std::min(at, count + 1) - 1);
  table.describeNextChange("column " + std::to_string(place + 1) + " inserted");
  rewriteColumns(s, table, count + 1, [&](int number, const Row& row, Row& out) {
    std::copy(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(place), out.begin());
    out[place] = number == 1 ? name : " ";
    std::copy(row.begin() + static_cast<std::ptrdiff_t>(place), row.end(),
              out.begin() + static_cast<std::ptrdiff_t>(place) + 1);
  });
}

// Returns true when a column was deleted.
bool deleteColumn(Session& s, WorkTable& table) {
  ViewBeforeOperation(s, table,
                      {"The table is available for viewing before deleting.",
                       "You finish viewing with the <Enter> key."});
  printTableLine(s);
  const int count = table.columnCount();
  const int column = std::min(promptNumber(s.console, "column number to delete = "), count);
  if (count == 0 || column <= 0) return false;
  // A table is never left without columns.
  if (count == 1) {
    s.console.printLine();
    s.console.printLine("The only column of the table cannot be deleted.");
    return false;
  }
  const auto gone = static_cast<std::size_t>(column - 1);
  table.describeNextChange("column " + std::to_string(column) + " deleted");
  return rewriteColumns(s, table, count - 1, [gone](int, const Row& row, Row& out) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < row.size() && to < out.size(); ++from) {
      if (from != gone) out[to++] = row[from];
    }
  });
}

}  // namespace

void TableStructureMenu(Session& s, WorkTable& table) {
  Console& console = s.console;
  for (;;) {
    s.state.editMode = EditMode::viewOnly;
    for (const char* line :
         {"", "<1> column names list", "<2> editing column names", "<3> inserting/adding columns",
          "<4> deleting columns", "<8> exit", ""}) {
      console.printLine(line);
    }
    std::string key;
    do {
      key = console.readKey();
    } while (key != "1" && key != "2" && key != "3" && key != "4" && key != "8");
    if (key == "1") listColumns(s, table);
    if (key == "2") renameColumns(s, table);
    if (key == "3") insertColumn(s, table);
    if (key == "4" && deleteColumn(s, table)) return;
    if (key == "8") {
      s.state.editMode = EditMode::browse;
      return;
    }
  }
}

}  // namespace vorkal
