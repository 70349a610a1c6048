#include "cell/cell_editor.h"

#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "core/convert_file.h"
#include "core/key_menu_loop.h"
#include "core/progress_line.h"
#include "core/text.h"
#include "core/write_failure.h"
#include "model/calendar.h"
#include "model/calendar_scan.h"
#include "platform/files.h"

namespace vorkal {
namespace {

void waitForKey(Console& console, const std::string& prompt) {
  console.printLine(prompt);
  console.readKey();
}

// `hint`: what the user can do about it, when anything.
void reportCellUnchanged(Console& console, const std::string& reason,
                         const std::string& hint = {}) {
  console.printLine();
  console.printLine("---------------------------");
  console.printLine(reason);
  if (!hint.empty()) console.printLine(hint);
  console.printLine("The cell is left as it was.");
  console.printLine();
  AnyKeyToContinue(console);
}

void showTooLarge(Console& console, std::size_t size) {
  console.printLine("--------------------------");
  console.printLine("The document is too large.");
  console.printLine("Max number of characters allowed = 4000.");
  console.print("Number of characters in the document = ");
  console.printNumber(static_cast<long long>(size));
  console.printLine();
  console.printLine("The document needs to be rearranged.");
  console.printLine();
  waitForKey(console, "<...> any key to continue, rearranged");
}

std::string cleanCellText(std::string text) {
  for (char& c : text) {
    if (c == ';') c = ',';
  }
  for (char& c : text) {
    if (c == '"') c = '\'';
  }
  return text;
}

// Runs the editor once; false, after telling the user, when it could not run or failed.
bool runEditorOnce(Session& s) {
  s.console.suspend();
  const int status = s.processes.runEditor(cellfiles::kEditorFile);
  s.console.resume();
  if (status == 0) return true;
  reportCellUnchanged(s.console, status == 126 || status == 127
                                     ? "The editor could not be started (set VISUAL or EDITOR)."
                                     : "The editor ended with an error (exit status " +
                                           std::to_string(status) + ").");
  return false;
}

// Writes the cell as a document and lays it out for the editor in UTF-8. Returns why it
// could not, naming the file or the converter that failed.
std::optional<Failure> prepareEditorFile(Session& s, const std::string& cellText) {
  using namespace cellfiles;
  std::optional<Failure> failure = writeCellDocumentFile(cellText, kDocument);
  if (failure) return failure;
  CopyCellFile(kDocument, kDocumentCopy);
  if (!ConvertFile(s, s.state.codePage, kUtf8CodePage, kDocument, kEditorFile)) {
    return otherFailure(std::string("convertcp could not convert ") + kDocument + " to UTF-8");
  }
  CopyCellFile(kEditorFile, kDocument);
  CellPageRenderer();
  if (fileExists(kRenderedText)) {
    failure = copyFile(kRenderedText, kDocument, kCellFileDurability);
  } else {
    failure = writeFileAtomically(kDocument, "  \r\n", kCellFileDurability);
  }
  if (!failure) failure = copyFile(kDocument, kEditorFile, kCellFileDurability);
  return failure;
}

}  // namespace

void CalendarDangerNotice(Console& console) {
  console.printLine("-------------------------------");
  console.printLine("Danger of duplication of dates.");
  console.printLine("The line you edit/copy/move into the calendar must not start with a year.");
  console.printLine(
      "The line you edit/copy/move into/from the calendar must not mark the calendar.");
}

std::optional<std::string> EditorLoop(Session& s, bool showRendered) {
  using namespace cellfiles;
  for (;;) {
    if (!runEditorOnce(s)) return std::nullopt;
    if (const auto failure = copyFile(kEditorFile, kDocument, kCellFileDurability)) {
      reportCellUnchanged(s.console,
                          "The edited text could not be read back: " + failure->detail +
                              ". It is still in \"" + kEditorFile + "\".",
                          writeFailureHint(*failure));
      return std::nullopt;
    }
    CellPageRenderer();
    CopyCellFile(kRenderedText, kDocument);
    if (showRendered) {
      for (const auto& line : readLines(kRenderedText)) s.console.printUtf8Line(shownText(line));
    }
    std::size_t size = readCellDocument(kDocument).size();
    if (size <= kCellDocumentLimit) {
      CopyCellFile(kDocument, kEditorFile);
      if (!ConvertFile(s, kUtf8CodePage, s.state.codePage, kEditorFile, kEditedInCodePage)) {
        reportCellUnchanged(s.console, "The edited text could not be converted (convertcp).");
        return std::nullopt;
      }
      // A letter can take more bytes in the table's code page than in UTF-8: the limit
      // holds for the stored text too, so that no cell outgrows what a work table item keeps.
      std::string stored = readCellDocument(kEditedInCodePage);
      if (stored.size() <= kCellDocumentLimit) return cleanCellText(std::move(stored));
      size = stored.size();
    }
    showTooLarge(s.console, size);
    CopyCellFile(kDocument, kEditorFile);
  }
}

void CellEditor(Session& s, WorkTable& table) {
  AppState& st = s.state;
  const CalendarStanding standing = calendarStanding(table, st.cursorRow);
  if (standing.isFixed()) {
    s.console.printLine();
    CalendarDangerNotice(s.console);
    s.console.printLine();
    AnyKeyToContinue(s.console);
    st.editMode = EditMode::browse;
    s.console.clearScreen();
    return;
  }

  Row row = standing.cells;
  const int column = st.cursorColumn;
  if (column >= 1 && column <= static_cast<int>(row.size())) {
    std::string& cell = row[static_cast<std::size_t>(column - 1)];
    if (const auto unprepared = prepareEditorFile(s, cell)) {
      reportCellUnchanged(s.console,
                          "The cell document could not be prepared: " + unprepared->detail + ".",
                          writeFailureHint(*unprepared));
    } else if (const auto edited = EditorLoop(s, true)) {
      if (standing.lastMarker > 0 && st.cursorRow >= standing.lastMarker &&
          startsWithYear(*edited)) {
        s.console.printLine();
        CalendarDangerNotice(s.console);
        s.console.printLine();
        AnyKeyToContinue(s.console);
      } else {
        cell = *edited;
        ProgressLine progress(s.console, s.clock, "saving the cell: rewriting", "MB", 1);
        const auto failure = table.replaceRows(st.cursorRow, 1, {row}, &progress);
        progress.finish();
        if (failure) ReportWriteFailure(s, *failure, cellfiles::kEditorFile);
      }
    }
  }
  st.editMode = EditMode::browse;
  s.console.clearScreen();
}

}  // namespace vorkal
