#include "grid/row_commands.h"

#include <algorithm>

#include "cell/calendar_notice.h"
#include "core/cursor.h"
#include "core/text.h"
#include "model/calendar.h"
#include "model/calendar_scan.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {

AfterCommand afterWait(const std::string& key) {
  return key == "9" ? AfterCommand::endBrowser : AfterCommand::goOn;
}

bool RowCommands::takeRowMark() {
  const bool mark = rowMark_;
  rowMark_ = false;
  return mark;
}

std::string RowCommands::warn(bool copyToTopVariant) {
  Console& console = s_.console;
  console.printLine();
  if (copyToTopVariant) {
    console.printLine("-------------------------------");
    console.printLine("Danger of duplication of dates.");
    console.printLine("The line you edit/copy/move into the calendar must not start with a year.");
    console.printLine("The line you edit/copy/move into the calendar must not mark the calendar.");
  } else {
    CalendarDangerNotice(console);
  }
  console.printLine();
  return AnyKeyToContinue(console);
}

bool RowCommands::insertAfter(int after, const Row& row) {
  const auto failure = table_.replaceRows(after + 1, 0, std::vector<Row>{row});
  s_.state.rowCount = table_.rowCount();
  if (!failure) return true;
  ReportWriteFailure(s_, *failure);
  return false;
}

bool RowCommands::exchange(int upper) {
  Row first;
  Row second;
  if (!table_.readRow(upper, first) || !table_.readRow(upper + 1, second)) return false;
  const auto failure = table_.replaceRows(upper, 2, std::vector<Row>{second, first});
  if (!failure) return true;
  ReportWriteFailure(s_, *failure);
  return false;
}

namespace {

// The row the cursor goes to when a command on the column names sends it to row 2; a
// table without data rows keeps it on its last row.
int firstDataRow(const AppState& st) {
  return std::max(std::min(2, st.rowCount), 1);
}

}  // namespace

AfterCommand RowCommands::moveUp() {
  AppState& st = s_.state;
  const int n = st.cursorRow;
  rowMark_ = true;
  Cursor(st).toRow(n - 1);
  st.savedRow = n - 1;
  // The column names never move, and nothing moves above them.
  if (n - 1 < 2) {
    Cursor(st).toRow(firstDataRow(st));
    return AfterCommand::goOn;
  }
  const CalendarStanding standing = calendarStanding(table_, n);
  if (standing.cells.empty()) return AfterCommand::goOn;
  if (standing.isFixed()) return afterWait(warn());
  table_.describeNextChange("row " + std::to_string(n) + " moved up");
  if (exchange(n - 1)) Cursor(st).toFirstColumn();
  return AfterCommand::goOn;
}

AfterCommand RowCommands::moveDown() {
  AppState& st = s_.state;
  const int n = st.cursorRow;
  rowMark_ = true;
  st.savedRow = n;
  Cursor(st).toRow(n + 1);
  if (n + 1 > st.rowCount) {
    Cursor(st).toRow(st.rowCount);
    return AfterCommand::goOn;
  }
  if (n == 1) {
    Cursor(st).toRow(1);
    return AfterCommand::goOn;
  }
  const CalendarStanding standing = calendarStanding(table_, n);
  if (standing.cells.empty()) return AfterCommand::goOn;
  Row below;
  table_.readRow(n + 1, below);
  // A row that starts with a year may not go below a marker row, nor past one.
  const bool intoCalendar = standing.latestMarker > 0 || (!below.empty() && isMarkerRow(below[0]));
  if (standing.isMarker || (intoCalendar && leadsWithCalendarYear(standing.cells.front()))) {
    return afterWait(warn());
  }
  table_.describeNextChange("row " + std::to_string(n) + " moved down");
  if (exchange(n)) Cursor(st).toFirstColumn();
  return AfterCommand::goOn;
}

AfterCommand RowCommands::copyBelow() {
  AppState& st = s_.state;
  const int n = st.cursorRow;
  if (n < 2) {
    Cursor(st).toRow(firstDataRow(st));
    return AfterCommand::goOn;
  }
  AfterCommand after = AfterCommand::goOn;
  const CalendarStanding standing = calendarStanding(table_, n);
  if (standing.cells.empty()) return AfterCommand::goOn;
  if (standing.isFixed()) {
    after = afterWait(warn());
  } else {
    table_.describeNextChange("row " + std::to_string(n) + " copied below itself");
    if (insertAfter(n, standing.cells)) Cursor(st).toRow(n + 1);
  }
  Cursor(st).toFirstColumn();
  return after;
}

AfterCommand RowCommands::copyToTop() {
  AppState& st = s_.state;
  const int n = st.cursorRow;
  if (n < 2) {
    Cursor(st).toRow(firstDataRow(st));
    return AfterCommand::goOn;
  }
  const CalendarStanding standing = calendarStanding(table_, n);
  if (standing.cells.empty()) return AfterCommand::goOn;
  if (standing.isMarker) return afterWait(warn(true));
  Row copy = standing.cells;
  if (!standing.datePrefix.empty()) {
    copy.front() = standing.datePrefix + "  " + std::string(trimSpaces(copy.front()));
  }
  table_.describeNextChange("row " + std::to_string(n) + " copied to row 2");
  if (insertAfter(1, copy)) {
    st.savedRow = n + 1;
    Cursor(st).toRow(n + 1);
    Cursor(st).toFirstColumn();
  }
  return AfterCommand::goOn;
}

void RowCommands::openCopy() {
  AppState& st = s_.state;
  Console& console = s_.console;
  const int n = st.cursorRow;
  st.savedRow = n;
  const CalendarStanding standing = calendarStanding(table_, n);
  if (standing.isMarker) {
    warn();  // this wait hands no key on
    mode_ = GridMode::browse;
    return;
  }
  // Under a date row the command opens a row for a note at once.
  if (standing.firstMarker > 0 && n > standing.firstMarker && !standing.cells.empty() &&
      leadsWithCalendarYear(standing.cells.front())) {
    table_.describeNextChange("empty row inserted below row " + std::to_string(n));
    insertAfter(n, Row(static_cast<std::size_t>(table_.columnCount()), " "));
    return;
  }
  console.printLine("First you select the line you are copying.");
  console.printLine("The table is available for viewing before copying and inserting.");
  console.printLine("You finish viewing with the <Enter> key.");
  console.printLine();
  AnyKeyToContinue(console);
  mode_ = GridMode::copyRow;
}

AfterCommand RowCommands::chooseRowToCopy() {
  AppState& st = s_.state;
  Console& console = s_.console;
  console.printLine();
  int r = promptRoundedNumber(console, "line number to be copied (line > 1) =");
  if (r < 2) {
    mode_ = GridMode::browse;
    return AfterCommand::goOn;
  }
  // A row beyond the table would copy nothing: the last row is meant, unless that is the
  // column names, which are never copied into the data.
  r = std::min(r, st.rowCount);
  if (r < 2) {
    mode_ = GridMode::browse;
    return AfterCommand::goOn;
  }
  Cursor(st).toRow(r);
  if (calendarStanding(table_, r).isMarker) return afterWait(warn());
  Cursor(st).toFirstColumn();
  console.printLine("Row" + consoleNumber(r) + " is copied and ready to insert.");
  console.printLine("The copied row will be inserted for the (after) selected row in the table.");
  console.printLine("The table is available for viewing before inserting.");
  console.printLine("You finish viewing with <Enter>");
  console.printLine();
  const AfterCommand after = afterWait(AnyKeyToContinue(console));
  copiedRow_ = r;
  mode_ = GridMode::insertRow;
  return after;
}

AfterCommand RowCommands::choosePlace() {
  AppState& st = s_.state;
  Console& console = s_.console;
  const int r = copiedRow_;
  Row copy;
  // Without a chosen row (a browser entered in this step) there is nothing to insert.
  if (!table_.readRow(r, copy)) {
    mode_ = GridMode::browse;
    return AfterCommand::goOn;
  }
  Cursor(st).toRow(r);
  console.printLine();
  console.printLine("Row " + consoleNumber(r) + " is copied and ready to insert.");
  console.printLine("The copied row will be inserted after selected row in the table.");
  console.printLine();
  const int typed = promptRoundedNumber(console, "line number for (under) you insert = ");
  if (typed <= 0) {
    // Abandoned: the grid goes on where the cursor stands; a remembered row of 0 would send
    // the next look at the table (a deletion's) back to row 1.
    st.savedRow = r;
    mode_ = GridMode::browse;
    return AfterCommand::goOn;
  }
  st.savedRow = typed;
  const int t = std::min(typed, st.rowCount);
  st.savedRow = t;
  Cursor(st).toRow(t);
  // A date row may not be copied into the calendar.
  if (calendarStanding(table_, t).latestMarker > 0 && leadsWithCalendarYear(copy.front())) {
    return afterWait(warn());
  }
  table_.describeNextChange("row " + std::to_string(r) + " copied below row " + std::to_string(t));
  if (insertAfter(t, copy)) mode_ = GridMode::browse;
  return AfterCommand::goOn;
}

}  // namespace vorkal
