#include "cell/editor_loop.h"

#include <cstdlib>

#include "cell/cell_document.h"
#include "cell/cell_files.h"
#include "cell/cell_page_renderer.h"
#include "core/convert_file.h"
#include "core/text.h"
#include "model/cell_text.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "ui/kept_answer.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {

void ReportCellUnchanged(Console& console, const std::string& reason, const std::string& hint) {
  console.printLine();
  console.printLine("---------------------------");
  console.printLine(reason);
  if (!hint.empty()) console.printLine(hint);
  console.printLine("The cell is left as it was.");
  console.printLine();
  AnyKeyToContinue(console);
}

namespace {

void waitForKey(Console& console, const std::string& prompt) {
  console.printLine(prompt);
  console.readKey();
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

void showMissingCharacters(Session& s, const std::vector<std::string>& missing) {
  Console& console = s.console;
  console.printLine("--------------------------");
  ShowLackingCharacters(console, "The document", s.state.codePageNumber(), missing);
  console.printLine("The document needs to be rearranged.");
  console.printLine();
  waitForKey(console, "<...> any key to continue, rearranged");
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

bool ConvertCellFile(Session& s, const std::string& fromCodePage, const std::string& toCodePage,
                     const std::string& input, const std::string& output) {
  // The converter tells of characters it could not convert on its own output, which the
  // editor or the next screen would cover at once: the same conversion here says whether
  // it will, so that the user can read it first.
  std::size_t unconverted = 0;
  // Between equal code pages the file is copied byte for byte: nothing is lost.
  if (auto text = fromCodePage == toCodePage ? std::nullopt : readWholeFile(input)) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string_view content = *text;
    if (fromCodePage == kUtf8CodePage && content.starts_with(kByteOrderMark)) {
      content.remove_prefix(kByteOrderMark.size());  // the converter drops it too
    }
    if (auto converted =
            convertText(content, std::atoi(fromCodePage.c_str()), std::atoi(toCodePage.c_str()))) {
      unconverted = converted->unmappable;
    }
  }
  if (!ConvertFile(s.processes, fromCodePage, toCodePage, input, output)) return false;
  if (unconverted > 0) AnyKeyToContinue(s.console);
  return true;
}

std::optional<std::string> EditorLoop(
    Session& s, bool showRendered, std::string_view unchangedCell,
    const std::function<bool(const std::string& cellText)>& accepts) {
  using namespace cellfiles;
  // A document that comes back as it was given leaves the cell as it was, byte for byte:
  // the way through the editor and back could change it (bytes the code page has no
  // character for, the blanks that end each line).
  const std::string given = readCellDocument(kEditorFile);
  for (;;) {
    if (!runEditorOnce(s)) return std::nullopt;
    if (readCellDocument(kEditorFile) == given) return std::string(unchangedCell);
    if (const auto failure = copyFile(kEditorFile, kDocument, kCellFileDurability)) {
      ReportCellUnchanged(s.console,
                          "The edited text could not be read back: " + failure->detail +
                              ". It is still in \"" + kEditorFile + "\".",
                          writeFailureHint(*failure));
      return std::nullopt;
    }
    RenderDocumentFile();
    CopyCellFile(kRenderedText, kDocument);
    if (showRendered) {
      for (const auto& line : readLines(kRenderedText)) s.console.printUtf8Line(shownText(line));
    }
    const std::string document = readCellDocument(kDocument);
    std::size_t size = document.size();
    if (size <= kCellDocumentLimit) {
      // A character the code page lacks would be stored as "?": the user chooses another.
      if (const auto missing = charactersMissingFrom(document, s.state.codePageNumber());
          !missing.empty()) {
        showMissingCharacters(s, missing);
        CopyCellFile(kDocument, kEditorFile);
        continue;
      }
      CopyCellFile(kDocument, kEditorFile);
      if (!ConvertCellFile(s, kUtf8CodePage, s.state.codePage, kEditorFile, kEditedInCodePage)) {
        ReportCellUnchanged(s.console, "The edited text could not be converted (convertcp).");
        return std::nullopt;
      }
      // A letter can take more bytes in the table's code page than in UTF-8: the limit
      // holds for the stored text too, so that no cell outgrows what a work table item keeps.
      std::string stored = readCellDocument(kEditedInCodePage);
      if (stored.size() <= kCellDocumentLimit) {
        std::string cell = cellText(stored);
        if (!accepts || accepts(cell)) return cell;
        continue;  // the editor opens again on the typed document
      }
      size = stored.size();
    }
    showTooLarge(s.console, size);
    CopyCellFile(kDocument, kEditorFile);
  }
}

}  // namespace vorkal
