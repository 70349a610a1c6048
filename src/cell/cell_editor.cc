#include "cell/cell_editor.h"

#include "cell/calendar_notice.h"
#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "cell/editor_loop.h"
#include "core/convert_file.h"
#include "core/text.h"
#include "model/calendar.h"
#include "model/calendar_scan.h"
#include "platform/files.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

// Writes the cell as a document and lays it out for the editor in UTF-8. Returns why it
// could not, naming the file or the converter that failed.
std::optional<Failure> prepareEditorFile(Session& s, const std::string& cellText) {
  using namespace cellfiles;
  std::optional<Failure> failure = WriteDocumentFiles(cellDocumentLines(cellText));
  if (failure) return failure;
  if (!ConvertCellFile(s, s.state.codePage, kUtf8CodePage, kDocument, kEditorFile)) {
    return otherFailure(std::string("convertcp could not convert ") + kDocument + " to UTF-8");
  }
  CopyCellFile(kEditorFile, kDocument);
  RenderDocumentFile();
  if (fileExists(kRenderedText)) {
    failure = copyFile(kRenderedText, kDocument, kCellFileDurability);
  } else {
    failure = writeFileAtomically(kDocument, "  \r\n", kCellFileDurability);
  }
  if (!failure) failure = copyFile(kDocument, kEditorFile, kCellFileDurability);
  return failure;
}

// Below the calendar's marker, a cell that starts with a year would pass for a date row:
// such a text is refused with the calendar's notice, and the user edits it again. The
// cell's own old text stays as it is.
std::function<bool(const std::string&)> calendarGuard(Session& s, const CalendarStanding& standing,
                                                      const std::string& oldCell) {
  if (standing.lastMarker <= 0 || s.state.cursorRow < standing.lastMarker) return {};
  return [&s, &oldCell](const std::string& edited) {
    if (edited == oldCell || !leadsWithCalendarYear(edited)) return true;
    s.console.printLine();
    CalendarDangerNotice(s.console);
    s.console.printLine();
    AnyKeyToContinue(s.console);
    return false;
  };
}

}  // namespace

void CellEditor(Session& s, WorkTable& table) {
  AppState& st = s.state;
  const CalendarStanding standing = calendarStanding(table, st.cursorRow);
  if (standing.isFixed()) {
    s.console.printLine();
    CalendarDangerNotice(s.console);
    s.console.printLine();
    AnyKeyToContinue(s.console);
    s.console.clearScreen();
    return;
  }

  Row row = standing.cells;
  const int column = st.cursorColumn;
  if (column >= 1 && column <= static_cast<int>(row.size())) {
    std::string& cell = row[static_cast<std::size_t>(column - 1)];
    if (const auto unprepared = prepareEditorFile(s, cell)) {
      ReportCellUnchanged(s.console,
                          "The cell document could not be prepared: " + unprepared->detail + ".",
                          writeFailureHint(*unprepared));
    } else if (const auto edited = EditorLoop(s, true, cell, calendarGuard(s, standing, cell));
               edited && *edited != cell) {
      cell = *edited;
      ProgressLine progress(s.console, s.clock, "saving the cell: rewriting", "MB", 1);
      table.describeNextChange("cell " + std::to_string(st.cursorRow) + "," +
                               std::to_string(column) + " edited");
      const auto failure = table.replaceRows(st.cursorRow, 1, {row}, &progress);
      progress.finish();
      if (failure) ReportWriteFailure(s, *failure, cellfiles::kEditorFile);
    }
  }
  // Asked to end while the editor ran: the edit is stored now, so the program may go.
  s.processes.endIfAskedToEnd();
  s.console.clearScreen();
}

}  // namespace vorkal
