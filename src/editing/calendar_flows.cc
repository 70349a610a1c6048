/*
 * Appends a year's calendar to the table and deletes rows from the calendar part. Creation checks
 * the year and the column count first, writes the block through replaceRows, and only after
 * success updates the session's row count and cursor. Deletion hands the shared DeleteAskedRows a
 * check that refuses ranges starting above the first marker row. Both return a FlowOutcome instead
 * of opening the grid themselves.
 */
#include "editing/calendar_flows.h"

#include "core/cursor.h"
#include "editing/edit_rows.h"
#include "grid/row_deletion.h"
#include "model/calendar.h"
#include "model/calendar_scan.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

constexpr const char* kYearRule = "The calendar year selected must be greater than 2000.";
constexpr const char* kColumnsRule =
    "The table must have at least two (2) columns in order for the calendar to be added.";
// Date cells hold a four-digit year.
constexpr int kLastYear = 9999;

void refuse(Console& console, const std::string& line) {
  console.printLine(line);
  console.printLine();
  console.printLine("<...> any key to continue, main menu");
  console.readKey();
}

}  // namespace

FlowOutcome CreateCalendar(Session& s, WorkTable& table) {
  AppState& st = s.state;
  Console& console = s.console;
  for (const char* line :
       {"---------------------------", "", "The calendar will be added at the end of the table.",
        kColumnsRule, kYearRule, ""}) {
    console.printLine(line);
  }
  const int year = promptNumber(console, "calendar for year = ");
  // The years 2001 and 9999 are accepted, 2000 and 10000 refused, all before the table is touched.
  if (year <= 2000 || year > kLastYear) {
    console.printLine();
    console.printNumber(year);
    console.printLine();
    refuse(console, kYearRule);
    return FlowOutcome::menu();
  }
  if (table.columnCount() < 2) {
    console.printLine();
    refuse(console, kColumnsRule);
    return FlowOutcome::menu();
  }
  // Taken before the rewrite, since the place of insertion and the row shown afterwards both count
  // from the old end of the table.
  const int rowsBefore = table.rowCount();
  const int columns = table.columnCount();
  ProgressLine progress(console, s.clock, "calendar: rewriting", "MB", 1);
  table.describeNextChange("calendar " + std::to_string(year) + " added");
  // Replacing zero rows one past the last row appends: with 100 rows, the block starts at row 101.
  const auto failure = table.replaceRows(
      rowsBefore + 1, 0,
      [year, columns](WorkTableWriter& out) { writeCalendarBlock(out, year, columns); }, &progress);
  progress.finish();
  if (failure) {
    ReportWriteFailure(s, *failure);
    return FlowOutcome::menu();
  }
  // The empty row, the marker row, then the empty row that opens January.
  st.rowCount = table.rowCount();
  Cursor(st).toFirstColumn();
  // With 100 rows before, the empty row is 101, the marker row 102, and the grid opens on 103.
  return FlowOutcome::grid(rowsBefore + 3);
}

namespace {

// The calendar-row deletion deletes only from the first marker row on: a range that starts
// before it is refused, with the marker, the start and the end in print zones.
std::optional<std::string> refuseOutsideCalendar(Session& s, WorkTable& table, RowRange range) {
  Console& console = s.console;
  const int marker = calendarStanding(table, 1).firstMarker;
  // Nullopt lets the deletion go on. Without a marker any range passes; with the marker at row
  // 102, the range 101 to 110 is refused and 102 to 110 passes, because only the start is
  // compared.
  if (marker <= 0 || range.start >= marker) return std::nullopt;
  console.print(consoleNumber(marker));
  console.zoneAdvance();
  console.print(consoleNumber(range.start));
  console.zoneAdvance();
  console.printLine(consoleNumber(range.end));
  console.printLine();
  console.printLine(std::string(52, '-'));
  console.printLine("The area of deleted records is outside the calendar!");
  console.printLine("You can delete outside calendar records with the appropriate menu.");
  console.printLine();
  console.printLine("<...> any key to continue, no records will be deleted");
  return console.readKey();
}

}  // namespace

FlowOutcome DeleteCalendarRows(Session& s, WorkTable& table) {
  // The backup is written without a word about it.
  constexpr DeletionFlow kCalendarRows{false, promptNumber, refuseOutsideCalendar};
  // A refused, abandoned or failed deletion leads back to the menu without opening the grid.
  if (!DeleteAskedRows(s, table, kCalendarRows).deleted) return FlowOutcome::menu();
  return FlowOutcome::grid(s.state.cursorRow);
}

}  // namespace vorkal
