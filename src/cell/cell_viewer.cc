#include "cell/cell_viewer.h"

#include "core/text.h"
#include "cell/cell_document.h"
#include "cell/cell_editor.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "model/calendar.h"
#include "model/rewrite_work_table.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace vorkal {
namespace {

enum class ViewState { normal, protectedRow, refusedEdit };

constexpr const char* kArrowsLine = "<arrow/1>right  <arrow/2>left  <arrow/3>down  <arrow/4>up";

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
  console.print(index < st.columnNames.size() ? st.columnNames[index] : std::string());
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

// Shows the cell as a laid-out document, in the table's code page.
void showDocument(Session& s, const std::string& cellText) {
  using namespace cellfiles;
  writeCellDocument(cellText, kDocument);
  CopyCellFile(kDocument, kDocumentCopy);
  CellPageRenderer();
  if (fileExists(kRenderedText)) {
    CopyCellFile(kRenderedText, kDocument);
    for (const auto& line : readLines(kDocument)) s.console.printLine(line);
  }
}

// Opens the editor on the shown document; returns the new cell text, if any.
std::optional<std::string> editShownDocument(Session& s) {
  using namespace cellfiles;
  CopyCellFile(kDocument, kDocumentCopy);
  CopyCellFile(kDocument, kEditorFile);
  if (!ConvertFile(s, s.state.codePage, "65001", kEditorFile, kEditedInCodePage)) {
    s.console.printLine("The cell document could not be converted (convertcp).");
    return std::nullopt;
  }
  CopyCellFile(kEditedInCodePage, kEditorFile);
  return EditorLoop(s, false);
}

bool belowMarkerWithYear(const AppState& st, int latestMarker, const std::string& firstCell) {
  return latestMarker > 0 && st.cursorRow > latestMarker && startsWithYear(firstCell);
}

struct ViewResult {
  bool foundCursorRow = false;
  ViewState state = ViewState::normal;
  std::string key;
};

// One view: streams the table into wrk_03.txt, shows the cursor cell on the way and waits
// for a key; the table is rewritten when the view reaches its end in the normal state.
ViewResult viewOnce(Session& s, int& latestMarker) {
  AppState& st = s.state;
  ViewResult result;
  WorkTableReader in(kWorkTableFile);
  WorkTableWriter out(kNextWorkTableFile);
  Row row;
  for (int number = 1; in.readRow(row, st.columnCount); ++number) {
    if (isMarkerRow(row.front())) latestMarker = number;
    if (latestMarker == st.cursorRow) result.state = ViewState::protectedRow;
    if (number != st.cursorRow) {
      out.writeRow(row);
      continue;
    }
    if (belowMarkerWithYear(st, latestMarker, row.front())) result.state = ViewState::protectedRow;
    result.foundCursorRow = true;
    std::string& cell = row[static_cast<std::size_t>(st.cursorColumn - 1)];
    showDocument(s, cell);
    s.console.printLine(
        std::string(static_cast<std::size_t>(std::max(st.consoleColumns - 1, 0)), '-'));
    s.console.printLine(kArrowsLine);
    s.console.printLine(result.state == ViewState::normal
                            ? "<Enter> edit, <b> browser, <...> any other key to continue"
                            : "<...> any other key to continue");
    result.key = s.console.readKey();
    if (result.state == ViewState::protectedRow) return result;  // the table stays as it was
    if (result.key == "\r") {
      if (auto edited = editShownDocument(s)) cell = *edited;
    }
    if (belowMarkerWithYear(st, latestMarker, std::string(trimSpaces(row.front())))) {
      result.state = ViewState::refusedEdit;
      return result;
    }
    out.writeRow(row);
  }
  if (!out.commit()) {
    ReportWriteFailure(s, out.error());
    return result;
  }
  const std::string failure = copyFile(kNextWorkTableFile, kWorkTableFile);
  if (!failure.empty()) ReportWriteFailure(s, failure);
  return result;
}

// Acts on the key of a view; false when the viewer ends.
bool moveOrStay(Session& s, const std::string& key) {
  AppState& st = s.state;
  const Console& console = s.console;
  if (key == "1" || console.keyHeld(keys::kRight)) {
    st.cursorColumn = std::min(st.cursorColumn + 1, st.columnCount);
  } else if (key == "2" || console.keyHeld(keys::kLeft)) {
    st.cursorColumn = std::max(st.cursorColumn - 1, 1);
  } else if (key == "3" || console.keyHeld(keys::kDown)) {
    st.cursorRow = std::min(st.cursorRow + 1, st.rowCount);
  } else if (key == "4" || console.keyHeld(keys::kUp)) {
    st.cursorRow = std::max(st.cursorRow - 1, 2);
  } else if (key == "b" || key == "B") {
    s.processes.openFileManager(st.workDir);
  } else if (key != "\r") {
    return false;
  }
  return true;
}

}  // namespace

void CellViewer(Session& s) {
  AppState& st = s.state;
  int latestMarker = 0;  // kept from one view to the next
  for (;;) {
    s.console.printLine();
    s.console.printLine(
        std::string(static_cast<std::size_t>(std::max(st.consoleColumns - 1, 0)), '='));
    printHeader(s);
    s.console.printLine();
    removeFile(cellfiles::kDocument);

    const ViewResult view = viewOnce(s, latestMarker);
    if (!view.foundCursorRow) break;
    if (view.state == ViewState::refusedEdit) {
      s.console.printLine();
      CalendarDangerNotice(s.console);
      s.console.printLine("-------------------------------");
      s.console.printLine(kArrowsLine);
      s.console.printLine("<...> any other key to continue");
      s.console.readKey();
      continue;
    }
    if (!moveOrStay(s, view.key)) break;
  }
  st.editMode.clear();
}

}  // namespace vorkal
