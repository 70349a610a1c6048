#include "grid/row_deletion.h"

#include <algorithm>

#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "core/write_failure.h"
#include "grid/grid_browser.h"
#include "grid/row_commands.h"
#include "model/calendar_scan.h"
#include "model/export_csv.h"

namespace vorkal {

std::optional<RowRange> deletionRange(int start, int end, int rowCount) {
  if (end < start || start <= 1) return std::nullopt;
  const RowRange range{std::min(start, rowCount), std::min(end, rowCount)};
  if (range.start <= 1) return std::nullopt;
  return range;
}

bool WriteBackup(Session& s, WorkTable& table) {
  ProgressLine progress(s.console, s.clock, "backup", "rows");
  const ExportResult backup = ExportCsv(table, s.state.archiveName, &progress);
  progress.finish();
  if (!backup.failure) return true;
  ReportWriteFailure(s, *backup.failure);
  return false;
}

bool DeleteRowRange(Session& s, WorkTable& table, int start, int end) {
  AppState& st = s.state;
  if (start <= 1 || end < start) return false;  // the column names stay, whoever asks
  ProgressLine progress(s.console, s.clock, "deleting: rewriting", "MB", 1);
  table.describeNextChange(start == end ? "row " + std::to_string(start) + " deleted"
                                        : "rows " + std::to_string(start) + " to " +
                                              std::to_string(end) + " deleted");
  const auto failure = table.replaceRows(start, end - start + 1, std::vector<Row>{}, &progress);
  progress.finish();
  st.rowCount = table.rowCount();
  if (failure) {
    ReportWriteFailure(s, *failure);
    return false;
  }
  st.cursorRow = (start >= st.rowCount || end >= st.rowCount) ? st.rowCount : start;
  return true;
}

void BackupFromGrid(Session& s, WorkTable& table) {
  AppState& st = s.state;
  st.archiveName = archiveFileName(FreeTimeStamp(s.clock, "f_", {".csv"}));
  s.console.printLine("backup/archive to ==== " + shownText(st.archiveName) + " ====");
  s.console.printLine();
  AnyKeyToContinue(s.console);
  WriteBackup(s, table);
  st.cursorColumn = 1;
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

AfterCommand DeleteRowsFromGrid(Session& s, WorkTable& table) {
  AppState& st = s.state;
  Console& console = s.console;
  st.editMode = EditMode::viewOnly;
  console.printLine("The table is available for viewing before deleting.");
  console.printLine("You finish viewing with the <Enter> key.");
  console.printLine();
  AnyKeyToContinue(console);
  st.cursorRow = st.savedRow;
  // A view-only grid: its letter commands, this one included, do nothing, so the nesting
  // goes no deeper.
  GridBrowser(s, table);

  st.archiveName = archiveFileName(FreeTimeStamp(s.clock, "f_", {".csv"}));
  // No deletion without its backup.
  if (!WriteBackup(s, table)) {
    st.editMode = EditMode::browse;
    return AfterCommand::goOn;
  }
  console.printLine("backup/archive to ==== " + shownText(st.archiveName) + " ====");
  console.printLine();
  const int start = promptRoundedNumber(console, "line number to start deletion (line > 1) = ");
  const int end = promptRoundedNumber(console, "line number to end   deletion = ");
  st.editMode = EditMode::browse;
  const auto range = deletionRange(start, end, st.rowCount);
  if (!range) return AfterCommand::goOn;
  if (rangeTouchesCalendar(table, range->start, range->end)) {
    return afterWait(ShowCalendarDeletionRefusal(s));
  }
  DeleteRowRange(s, table, range->start, range->end);
  return AfterCommand::goOn;
}

}  // namespace vorkal
