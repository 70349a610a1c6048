#include "cell/cell_viewer.h"

#include <algorithm>
#include <array>

#include "cell/calendar_notice.h"
#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "cell/editor_loop.h"
#include "core/convert_file.h"
#include "core/cursor.h"
#include "core/text.h"
#include "model/calendar.h"
#include "model/calendar_scan.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "ui/menu.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

enum class ViewState { normal, protectedRow, refusedEdit };

constexpr const char* kArrowsLine = "<arrow/1>right  <arrow/2>left  <arrow/3>down  <arrow/4>up";
constexpr const char* kNoFileManager =
    "No file manager could be started: VORKAL_FILE_MANAGER names the one to use.";

// A line of help or notice. On a terminal it is wrapped at the blanks between words to the
// terminal's width, so that the view's last lines, and the cursor under them, stay on the
// screen; a script sees it whole.
void printHelpLine(Session& s, std::string_view line) {
  if (!s.console.isWatched()) {
    s.console.printLine(std::string(line));
    return;
  }
  const int width = std::max(s.state.consoleColumns - 1, 1);
  for (const auto& piece : wrapAtBlanks(line, width, s.state.codePageNumber())) {
    s.console.printLine(piece);
  }
}

void printHeaderLine(Session& s, const char* ending) {
  const AppState& st = s.state;
  Console& console = s.console;
  console.print("line = ");
  console.printNumber(st.cursorRow);
  console.zoneAdvance();
  console.print("column = ");
  console.printNumber(st.cursorColumn);
  console.zoneAdvance();
  const auto index = static_cast<std::size_t>(st.cursorColumn - 1);
  console.print(shownText(index < st.columnNames.size() ? st.columnNames[index] : ""));
  if (ending) {
    console.zoneAdvance();
    console.print(ending);
  }
  console.printLine();
}

void printHeader(Session& s) {
  const AppState& st = s.state;
  const bool first = st.cursorColumn == 1;
  const bool last = st.cursorColumn == st.columnCount;
  if (first) printHeaderLine(s, "|<--");
  if (last) printHeaderLine(s, "-->|");
  if (!first && !last) printHeaderLine(s, nullptr);
}

// The page is rendered from the code-page document, like the text shown on the console,
// but every page of the program is UTF-8 inside: it is converted in place, or removed when
// it cannot be.
void convertPageToUtf8(Session& s) {
  using namespace cellfiles;
  const std::string converted = std::string(kRenderedPage) + ".utf8";
  if (!ConvertFile(s.processes, s.state.codePage, kUtf8CodePage, kRenderedPage, converted) ||
      !CopyCellFile(converted, kRenderedPage)) {
    removeFile(kRenderedPage);
  }
  removeFile(converted);
}

// Shows the cell as a laid-out document, in the table's code page.
void showDocument(Session& s, const std::string& cellText) {
  using namespace cellfiles;
  WriteDocumentFiles(cellDocumentLines(cellText));
  RenderDocumentFile();
  convertPageToUtf8(s);
  if (fileExists(kRenderedText)) {
    CopyCellFile(kRenderedText, kDocument);
    for (const auto& line : readLines(kDocument)) s.console.printLine(shownText(line));
  }
}

// Opens the editor on the shown document; returns the new cell text, if any.
std::optional<std::string> editShownDocument(Session& s, const std::string& cellText) {
  using namespace cellfiles;
  CopyCellFile(kDocument, kDocumentCopy);
  if (const auto failure = copyFile(kDocument, kEditorFile, kCellFileDurability)) {
    s.console.printLine("The cell document could not be prepared: " + failure->detail + ".");
    if (const std::string hint = writeFailureHint(*failure); !hint.empty()) {
      s.console.printLine(hint);
    }
    return std::nullopt;
  }
  if (!ConvertCellFile(s, s.state.codePage, kUtf8CodePage, kEditorFile, kEditedInCodePage)) {
    s.console.printLine("The cell document could not be converted (convertcp).");
    return std::nullopt;
  }
  CopyCellFile(kEditedInCodePage, kEditorFile);
  return EditorLoop(s, false, cellText);
}

struct ViewResult {
  bool foundCursorRow = false;
  ViewState state = ViewState::normal;
  std::string key;
};

// One view: shows the cursor cell, then `notice` under the help when there is one, and waits
// for a key; Enter edits the cell, which is then written back unless the edit would put a
// year at the start of a calendar row.
ViewResult viewOnce(Session& s, WorkTable& table, std::string_view notice) {
  AppState& st = s.state;
  ViewResult result;
  const CalendarStanding standing = calendarStanding(table, st.cursorRow);
  if (standing.cells.empty()) return result;
  result.foundCursorRow = true;
  if (standing.isFixed()) result.state = ViewState::protectedRow;

  Row row = standing.cells;
  std::string& cell = row[static_cast<std::size_t>(st.cursorColumn - 1)];
  showDocument(s, cell);
  s.console.printLine(
      std::string(static_cast<std::size_t>(std::max(st.consoleColumns - 1, 0)), '-'));
  printHelpLine(s, kArrowsLine);
  printHelpLine(s, result.state == ViewState::normal
                       ? "<Enter> edit, <b> browser, <...> any other key to continue"
                       : "<...> any other key to continue");
  if (!notice.empty()) printHelpLine(s, notice);
  result.key = s.console.readFrameKey();  // a resize or `fg` shows the view again
  if (result.state == ViewState::protectedRow || result.key != "\r") return result;

  const auto edited = editShownDocument(s, cell);
  if (!edited || *edited == cell) return result;
  cell = *edited;
  if (standing.latestMarker > 0 && st.cursorRow > standing.latestMarker &&
      leadsWithCalendarYear(trimSpaces(row.front()))) {
    result.state = ViewState::refusedEdit;
    return result;
  }
  table.describeNextChange("cell " + std::to_string(st.cursorRow) + "," +
                           std::to_string(st.cursorColumn) + " edited");
  const auto failure = table.replaceRows(st.cursorRow, 1, {row});
  if (failure) ReportWriteFailure(s, *failure, cellfiles::kEditorFile);
  return result;
}

// What a key of a view acts on: the session, and the notice the next view shows under its
// help.
struct ViewerKeyContext {
  Session& s;
  std::string& notice;
};

// The keys of a view: they move the viewer or stay on the cell; any other key ends it.
// The key is the view's own: a key read by a wait inside the edit (a too large document)
// does not move the viewer.
const std::array<MenuEntry<ViewerKeyContext>, 6> kViewerKeys{{
    {"1", "right",
     [](ViewerKeyContext& k) {
       Cursor(k.s.state).right();
       return MenuResult::keep;
     },
     keys::kRight},
    {"2", "left",
     [](ViewerKeyContext& k) {
       Cursor(k.s.state).left();
       return MenuResult::keep;
     },
     keys::kLeft},
    {"3", "down",
     [](ViewerKeyContext& k) {
       Cursor(k.s.state).down();
       return MenuResult::keep;
     },
     keys::kDown},
    {"4", "up",
     [](ViewerKeyContext& k) {
       Cursor(k.s.state).up(1, 2);  // the column names are not a cell to view
       return MenuResult::keep;
     },
     keys::kUp},
    {"bB", "browser (the file manager on the working directory)",
     [](ViewerKeyContext& k) {
       if (!k.s.processes.openFileManager(k.s.state.workDir)) k.notice = kNoFileManager;
       return MenuResult::keep;
     }},
    {"\r", "edit (the view has edited the cell already)",
     [](ViewerKeyContext&) { return MenuResult::keep; }},
}};

// Shows views of the cursor cell until one is answered by a key of its own: a view that a
// resize draws again, or whose edit was refused, comes again. Empty, a key that selects
// nothing, when the cursor row is gone.
std::string nextViewKey(Session& s, WorkTable& table, std::string& notice) {
  AppState& st = s.state;
  for (;;) {
    readConsoleSize(s);  // each view is laid out for the terminal's present width
    s.console.printLine();
    s.console.printLine(
        std::string(static_cast<std::size_t>(std::max(st.consoleColumns - 1, 0)), '='));
    printHeader(s);
    s.console.printLine();
    removeFile(cellfiles::kDocument);

    const ViewResult view = viewOnce(s, table, notice);
    if (!view.foundCursorRow) return {};
    if (view.state == ViewState::refusedEdit) {
      s.console.printLine();
      CalendarDangerNotice(s.console);
      s.console.printLine("-------------------------------");
      printHelpLine(s, kArrowsLine);
      printHelpLine(s, "<...> any other key to continue");
      s.console.readKey();
      notice.clear();
      continue;
    }
    if (view.key == keys::kRedraw) continue;
    notice.clear();
    return view.key;
  }
}

}  // namespace

void CellViewer(Session& s, WorkTable& table) {
  std::string notice;
  ViewerKeyContext context{s, notice};
  MenuScreen screen;
  screen.show = [] {};  // each view is shown as its key is read
  screen.readKey = [&] { return nextViewKey(s, table, notice); };
  screen.oneKey = true;  // a key the viewer does not take ends it
  RunMenu(screen, kViewerKeys, context);
}

std::vector<MenuKey> cellViewerKeys() {
  return menuKeys(kViewerKeys);
}

}  // namespace vorkal
