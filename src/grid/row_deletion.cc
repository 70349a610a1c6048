/*
 * Deletes rows of the work table at the user's request and writes its backups. DeleteAskedRows
 * runs its steps in a fixed order: view, backup, typed range, clamping by deletionRange, refusal,
 * DeleteRowRange; a step that fails or refuses ends the run with nothing deleted. What differs
 * between callers comes in as a DeletionFlow, and DeleteRowsFromGrid supplies the one for the
 * grid. The row count in the session state is taken again from the table after each rewrite.
 */
#include "grid/row_deletion.h"

#include <algorithm>

#include "core/cursor.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "grid/grid_browser.h"
#include "grid/row_commands.h"
#include "model/calendar_scan.h"
#include "model/export_csv.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {

std::optional<RowRange> deletionRange(int start, int end, int rowCount) {
  if (end < start || start <= 1) return std::nullopt;
  // With 10 rows, 8 to 50 becomes 8 to 10, and 20 to 30 becomes 10 to 10, which deletes the last
  // row.
  const RowRange range{std::min(start, rowCount), std::min(end, rowCount)};
  // Clamping can pull the start down to row 1: in a table of one row, 5 to 9 becomes 1 to 1.
  if (range.start <= 1) return std::nullopt;
  return range;
}

bool WriteBackup(Session& s, WorkTable& table, const std::string& name) {
  ProgressLine progress(s.console, s.clock, "backup", "rows");
  const ExportResult backup = ExportCsv(table, name, &progress);
  progress.finish();
  if (!backup.failure) return true;
  ReportWriteFailure(s, *backup.failure);
  return false;
}

// Checks only the lower bound and the order; the caller has to hold `end` within the table.
bool DeleteRowRange(Session& s, WorkTable& table, int start, int end) {
  AppState& st = s.state;
  if (start <= 1 || end < start) return false;  // the column names stay, whoever asks
  ProgressLine progress(s.console, s.clock, "deleting: rewriting", "MB", 1);
  table.describeNextChange(start == end ? "row " + std::to_string(start) + " deleted"
                                        : "rows " + std::to_string(start) + " to " +
                                              std::to_string(end) + " deleted");
  // Both ends count, so 5 to 7 is 3 rows; putting no rows in their place removes them.
  const auto failure = table.replaceRows(start, end - start + 1, std::vector<Row>{}, &progress);
  progress.finish();
  // Taken before the failure test, so that the state agrees with the table on both paths.
  st.rowCount = table.rowCount();
  if (failure) {
    ReportWriteFailure(s, *failure);
    return false;
  }
  Cursor(st).toRow(start >= st.rowCount || end >= st.rowCount ? st.rowCount : start);
  return true;
}

void BackupFromGrid(Session& s, WorkTable& table) {
  // Named once, before the wait, so that the name shown is the name written.
  const std::string backup = freeArchiveName(s.clock);
  s.console.printLine("backup/archive to ==== " + shownText(backup) + " ====");
  s.console.printLine();
  AnyKeyToContinue(s.console);
  WriteBackup(s, table, backup);
  Cursor(s.state).toFirstColumn();
}

std::string ShowCalendarDeletionRefusal(Session& s) {
  s.console.printLine();
  s.console.printLine("---------------------------------------------------");
  s.console.printLine("The area of deleted records is inside the calendar!");
  s.console.printLine("You can delete calendar records with the appropriate menu.");
  s.console.printLine();
  s.console.printLine("<...> any key to continue, no records will be deleted");
  return s.console.readKey();
}

void ViewBeforeOperation(Session& s, WorkTable& table, const std::vector<std::string>& notice) {
  for (const auto& line : notice) s.console.printLine(line);
  s.console.printLine();
  AnyKeyToContinue(s.console);
  // A view-only grid: its letter commands, "d" included, do nothing, so a deletion started
  // in the grid nests it no deeper.
  GridBrowser(s, table, GridMode::viewOnly, s.state.savedRow);
}

std::optional<std::string> refuseInsideCalendar(Session& s, WorkTable& table, RowRange range) {
  if (!rangeTouchesCalendar(table, range.start, range.end)) return std::nullopt;
  return ShowCalendarDeletionRefusal(s);
}

DeletionOutcome DeleteAskedRows(Session& s, WorkTable& table, const DeletionFlow& flow) {
  AppState& st = s.state;
  Console& console = s.console;
  ViewBeforeOperation(s, table,
                      {"The table is available for viewing before deleting.",
                       "You finish viewing with the <Enter> key."});
  DeletionOutcome outcome;
  const std::string backup = freeArchiveName(s.clock);
  // No deletion without its backup.
  if (WriteBackup(s, table, backup)) {
    if (flow.announceBackup)
      console.printLine("backup/archive to ==== " + shownText(backup) + " ====");
    console.printLine();
    const int start = flow.readRow(console, "line number to start deletion (line > 1) = ");
    const int end = flow.readRow(console, "line number to end   deletion = ");
    if (const auto range = deletionRange(start, end, st.rowCount)) {
      // Gets the clamped range, the same rows that DeleteRowRange would remove. A returned key
      // stops the deletion even if its text is empty.
      outcome.refusalKey = flow.refuse(s, table, *range);
      if (!outcome.refusalKey) outcome.deleted = DeleteRowRange(s, table, range->start, range->end);
    }
  }
  return outcome;
}

AfterCommand DeleteRowsFromGrid(Session& s, WorkTable& table) {
  constexpr DeletionFlow kGrid{true, promptRoundedNumber, refuseInsideCalendar};
  const DeletionOutcome outcome = DeleteAskedRows(s, table, kGrid);
  // A finished deletion and a silent cancel both go on; only a refusal has a key for afterWait to
  // judge.
  return outcome.refusalKey ? afterWait(*outcome.refusalKey) : AfterCommand::goOn;
}

}  // namespace vorkal
