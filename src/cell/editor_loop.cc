#include "cell/editor_loop.h"

#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "core/convert_file.h"
#include "core/text.h"
#include "core/write_failure.h"
#include "platform/files.h"

namespace vorkal {

void WaitForKey(Console& console, const std::string& prompt) {
  console.printLine(prompt);
  console.readKey();
}

void ReportCellUnchanged(Console& console, const std::string& reason, const std::string& hint) {
  console.printLine();
  console.printLine("---------------------------");
  console.printLine(reason);
  if (!hint.empty()) console.printLine(hint);
  console.printLine("The cell is left as it was.");
  console.printLine();
  WaitForKey(console, "<...> any key to continue");
}

namespace {

void showTooLarge(Console& console, std::size_t size) {
  console.printLine("--------------------------");
  console.printLine("The document is too large.");
  console.printLine("Max number of characters allowed = 4000.");
  console.print("Number of characters in the document = ");
  console.printNumber(static_cast<long long>(size));
  console.printLine();
  console.printLine("The document needs to be rearranged.");
  console.printLine();
  WaitForKey(console, "<...> any key to continue, rearranged");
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
  ReportCellUnchanged(s.console, status == 126 || status == 127
                                     ? "The editor could not be started (set VISUAL or EDITOR)."
                                     : "The editor ended with an error (exit status " +
                                           std::to_string(status) + ").");
  return false;
}

}  // namespace

std::optional<std::string> EditorLoop(Session& s, bool showRendered) {
  using namespace cellfiles;
  for (;;) {
    if (!runEditorOnce(s)) return std::nullopt;
    if (const std::string failure = copyFile(kEditorFile, kDocument, kCellFileDurability);
        !failure.empty()) {
      ReportCellUnchanged(s.console,
                          "The edited text could not be read back: " + failure +
                              ". It is still in \"" + kEditorFile + "\".",
                          writeFailureHint(failure));
      return std::nullopt;
    }
    RenderDocumentFile();
    CopyCellFile(kRenderedText, kDocument);
    if (showRendered) {
      for (const auto& line : readLines(kRenderedText)) s.console.printUtf8Line(shownText(line));
    }
    std::size_t size = readCellDocument(kDocument).size();
    if (size <= kCellDocumentLimit) {
      CopyCellFile(kDocument, kEditorFile);
      if (!ConvertFile(s, kUtf8CodePage, s.state.codePage, kEditorFile, kEditedInCodePage)) {
        ReportCellUnchanged(s.console, "The edited text could not be converted (convertcp).");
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

}  // namespace vorkal
