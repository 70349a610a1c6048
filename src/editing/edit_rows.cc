#include "editing/edit_rows.h"

#include "core/key_menu_loop.h"
#include "model/calendar.h"
#include "model/export_csv.h"
#include "model/rewrite_work_table.h"
#include "core/time_stamp.h"
#include "grid/grid_browser.h"

namespace vorkal {

void ViewBeforeOperation(Session& s, const std::string& label,
                         const std::vector<std::string>& notice) {
  s.state.editMode = label;
  for (const auto& line : notice) s.console.printLine(line);
  s.console.printLine();
  s.console.printLine("<...> any key to continue");
  s.console.readKey();
  s.state.cursorRow = s.state.savedRow;
  GridBrowser(s);
}

void InsertRows(Session& s) {
  AppState& st = s.state;
  ViewBeforeOperation(s, "insert rows",
                      {"The table is available for viewing before inserting.",
                       "You finish viewing with the <Enter> key."});
  s.console.printLine();
  st.savedRow = promptNumber(s.console, "line number for (under) you insert = ");
  const int count = st.savedRow >= 1 ? promptNumber(s.console, "rows insert = ") : 0;
  if (st.savedRow <= 0 || count <= 0) return;

  const int under = st.savedRow;
  const int rowsRead = RewriteWorkTable(
      s,
      [&](int number, Row& row, WorkTableWriter& out) {
        if (number == under + 1) {
          for (int i = 0; i < count; ++i) out.writeEmptyRow(st.columnCount);
        }
        out.writeRow(row);
      },
      [&](int read, WorkTableWriter& out) {
        if (under >= read) {
          for (int i = 0; i < count; ++i) out.writeEmptyRow(st.columnCount);
        }
      });
  if (rowsRead < 0) return;
  if (under >= rowsRead) st.savedRow = rowsRead;
  st.rowCount = rowsRead + count;
  st.cursorRow = st.savedRow;
  st.cursorColumn = 1;
  st.editMode.clear();
  GridBrowser(s);
}

bool rangeTouchesCalendar(int start, int end, int columnCount) {
  WorkTableReader in(kWorkTableFile);
  Row row;
  int latestMarker = 0;
  for (int number = 1; in.readRow(row, columnCount); ++number) {
    const std::string& firstCell = row.front();
    if (isMarkerRow(firstCell)) latestMarker = number;
    if (latestMarker == 0 || number < start || number > end) continue;
    if (number == latestMarker || startsWithYear(firstCell)) return true;
  }
  return false;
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

void DeleteRows(Session& s) {
  AppState& st = s.state;
  ViewBeforeOperation(s, "delete rows",
                      {"The table is available for viewing before deleting.",
                       "You finish viewing with the <Enter> key."});
  st.archiveName = "f_" + TimeStamp(s.clock) + ".csv";
  // No deletion without its backup.
  if (ExportCsv(s, st.archiveName) < 0) return;
  s.console.printLine("backup/archive to ==== " + st.archiveName + " ====");
  s.console.printLine();
  int start = promptNumber(s.console, "line number to start deletion (line > 1) = ");
  int end = promptNumber(s.console, "line number to end   deletion = ");
  if (end < start || start <= 1) return;
  start = std::min(start, st.rowCount);
  end = std::min(end, st.rowCount);

  if (rangeTouchesCalendar(start, end, st.columnCount)) {
    ShowCalendarDeletionRefusal(s);
    return;
  }
  const int rowsRead = RewriteWorkTable(s, [&](int number, Row& row, WorkTableWriter& out) {
    if (number == 1 || number < start || number > end) out.writeRow(row);
  });
  if (rowsRead < 0) return;
  st.rowCount = rowsRead - (end - start + 1);
  st.cursorRow = (start >= st.rowCount || end >= st.rowCount) ? st.rowCount : start;
  st.editMode.clear();
  GridBrowser(s);
}

}  // namespace vorkal
