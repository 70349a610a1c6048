/*
 * Runs the table-structure menu, whose choices list, rename, insert and delete columns. Names live
 * in row 1 of the table, so renaming replaces that one row, while insertion and deletion go
 * through rewriteColumns, which copies the new column count to the session only after success.
 * Each menu entry returns a StructureStep: an empty one keeps TableStructureMenu looping, a filled
 * one is returned to the caller, which opens the grid.
 */
#include "editing/columns.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "core/file_names.h"
#include "core/text.h"
#include "editing/edit_rows.h"
#include "editing/table_menu.h"
#include "model/cell_text.h"
#include "ui/kept_answer.h"
#include "ui/menu.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

constexpr const char* kDashes = "---------------------------";

std::vector<std::string> columnNames(WorkTable& table) {
  Row names;
  table.readRow(1, names);
  // Gives one name per column whatever the row held: a row of two cells in a table of three
  // columns gets an empty third name, so callers may index by column.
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
  console.printLine("editing column names");
  console.printLine();
  auto names = columnNames(table);
  // Without columns the walk below would read names[0] of an empty vector.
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
      // Changes only the copy in memory; the table is written once, after the walk ends.
      names[i] = cellText(promptKeptText(
          console, consoleNumber(number) + " column name = ", s.state.codePageNumber()));
    }
    // Both <3> and any other key but "8" move on to the next column. With three columns, i goes 0,
    // 1, 2, then back to 0 after a line of dashes.
    if (++i == names.size()) {
      console.printLine(kDashes);
      i = 0;
    }
  }
  // The names are stored by replacing row 1, which a table without rows does not have.
  if (table.rowCount() == 0) return;
  table.describeNextChange("column names edited");
  const auto failure = table.replaceRows(1, 1, std::vector<Row>{names});
  if (failure) ReportWriteFailure(s, *failure);
  s.state.columnNames = names;
}

void printTableLine(Session& s) {
  Console& console = s.console;
  // The name and both counts come from the session state, not from the table, so they are right
  // only while each change of the table is carried over to the state.
  console.print(shownFileName(s.state.tableName, s.state.codePageNumber()));
  console.zoneAdvance();
  console.print("  rows = ");
  console.printNumber(s.state.rowCount);
  console.print("  columns = ");
  console.printNumber(s.state.columnCount);
  console.printLine();
  console.printLine();
}

// Makes `change` of the columns, following its rows; true when it was made.
bool rewriteColumns(Session& s, WorkTable& table,
                    const std::function<std::optional<Failure>(ProgressLine&)>& change) {
  ProgressLine progress(s.console, s.clock, "columns: rewriting", "rows");
  const auto failure = change(progress);
  // Ends the progress display on both paths, before a failure message is printed.
  progress.finish();
  if (failure) {
    ReportWriteFailure(s, *failure);
    return false;
  }
  // Set only after success, so that after a failed change the session keeps the count it had.
  s.state.columnCount = table.columnCount();
  return true;
}

// Returns true when a column was inserted.
bool insertColumn(Session& s, WorkTable& table) {
  ViewBeforeOperation(s, table,
                      {"Before inserting, the table is available for viewing.",
                       "You finish viewing with the <Enter> key."});
  printTableLine(s);
  s.console.printLine(
      "If the column number entered is greater than the total number of columns, a new column "
      "will be added.");
  const int count = table.columnCount();
  // Zero and negative answers mean the first column; an answer past the end is brought down below.
  const int at = std::max(
      promptNumber(s.console, "column number in front of which we insert new column = "), 1);
  // A new column's name is never empty.
  const std::string name = cellText(
      promptKeptText(s.console, "name for newly inserted column = ", s.state.codePageNumber()),
      {.semicolons = true, .quotes = true, .emptyAsBlank = true});
  // A zero-based place, at most count. With three columns, the answer 2 gives place 1 (new column
  // 2), and the answer 9 gives min(9, 4) - 1 = 3, which appends column 4.
  const auto place = static_cast<std::size_t>(std::min(at, count + 1) - 1);
  table.describeNextChange("column " + std::to_string(place + 1) + " inserted");
  // The lambda may capture locals by reference because rewriteColumns calls it before returning.
  // The 1 is added back since the table numbers columns from 1.
  return rewriteColumns(s, table, [&](ProgressLine& progress) {
    return table.insertColumn(static_cast<int>(place) + 1, name, " ", &progress);
  });
}

// Returns true when a column was deleted.
bool deleteColumn(Session& s, WorkTable& table) {
  ViewBeforeOperation(s, table,
                      {"The table is available for viewing before deleting.",
                       "You finish viewing with the <Enter> key."});
  printTableLine(s);
  const int count = table.columnCount();
  // An answer too large means the last column: with three columns, 9 deletes column 3. Unlike in
  // insertColumn, zero or less cancels.
  const int column = std::min(promptNumber(s.console, "column number to delete = "), count);
  if (count == 0 || column <= 0) return false;
  // A table is never left without columns.
  if (count == 1) {
    s.console.printLine();
    s.console.printLine("The only column of the table cannot be deleted.");
    return false;
  }
  // Named only after the checks above, so that a refused deletion leaves no description waiting
  // for some later change.
  table.describeNextChange("column " + std::to_string(column) + " deleted");
  return rewriteColumns(
      s, table, [&](ProgressLine& progress) { return table.deleteColumn(column, &progress); });
}

}  // namespace

namespace {

// What a choice of the table-structure menu leads to; nullopt: the menu again.
using StructureStep = std::optional<FlowOutcome>;

// The grid on the remembered row after the columns changed, then `then`.
StructureStep gridAfterChange(Session& s, FlowOutcome::To then) {
  // The editing loop opens the grid on this row and then follows `then`: structure brings this
  // menu back, menu leads to the loop's own menu.
  return FlowOutcome::grid(s.state.savedRow, then);
}

// The table-structure menu waits for one of its keys; after a choice it is shown again
// (after the grid when a column was inserted), except after a deletion, which leads through
// the grid back to the editing loop.
const std::array<MenuEntry<TableMenu, StructureStep>, 5> kTableStructure{{
    {"1", "<1> column names list",
     [](TableMenu& m) { return listColumns(m.s, m.table), StructureStep{}; }},
    {"2", "<2> editing column names",
     [](TableMenu& m) { return renameColumns(m.s, m.table), StructureStep{}; }},
    {"3", "<3> inserting/adding columns",
     [](TableMenu& m) {
       // False here means that the rewrite failed and was reported; the user stays in this menu.
       if (!insertColumn(m.s, m.table)) return StructureStep{};
       return gridAfterChange(m.s, FlowOutcome::To::structure);
     }},
    {"4", "<4> deleting columns",
     [](TableMenu& m) {
       // False covers a cancelled answer, the refusal to delete the only column and a failed
       // rewrite; none of them leads to the grid.
       if (!deleteColumn(m.s, m.table)) return StructureStep{};
       return gridAfterChange(m.s, FlowOutcome::To::menu);
     }},
    {"8", "<8> exit", [](TableMenu&) { return StructureStep{FlowOutcome::menu()}; }},
}};

}  // namespace

FlowOutcome TableStructureMenu(Session& s, WorkTable& table) {
  TableMenu menu{s, table};
  std::vector<std::string> lines = menuLabels(kTableStructure, {""});
  lines.emplace_back();
  const MenuScreen screen = printedMenu(s.console, std::move(lines));
  for (;;) {
    // An empty step shows the menu again; the loop ends only with a choice that carries an
    // outcome, such as "8".
    if (const StructureStep step = RunMenu(screen, kTableStructure, menu)) return *step;
  }
}

std::vector<MenuKey> tableStructureKeys() {
  return menuKeys(kTableStructure);
}

}  // namespace vorkal
