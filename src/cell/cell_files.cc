/*
 * Takes a cell document through its scratch files by two routes. WriteDocumentFiles followed by
 * RenderDocumentFile goes through the disk, as the renderer reads the document file back;
 * LeaveDocumentFiles renders in memory and writes all four files itself.
 */
#include "cell/cell_files.h"

#include "cell/cell_document.h"
#include "cell/cell_page_renderer.h"
#include "platform/files.h"

namespace vorkal {

namespace {

std::string documentText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text.append(line).append("\r\n");
  return text;
}

}  // namespace

bool CopyCellFile(const std::string& source, const std::string& target) {
  return !copyFile(source, target, kCellFileDurability);
}

std::optional<Failure> WriteDocumentFiles(const std::vector<std::string>& lines) {
  using namespace cellfiles;
  if (auto failure = writeFileAtomically(kDocument, documentText(lines), kCellFileDurability)) {
    return failure;
  }
  // The result covers the document file only: a failed copy is not reported.
  CopyCellFile(kDocument, kDocumentCopy);
  return std::nullopt;
}

void RenderDocumentFile() {
  using namespace cellfiles;
  // The renderer removes the old text and page first, so a failed write shows as a missing file,
  // which prepareEditorFile checks for.
  CellPageRenderer(kDocument, kRenderedText, kRenderedPage);
}

std::optional<Failure> LeaveDocumentFiles(const std::vector<std::string>& lines, PageMark mark) {
  using namespace cellfiles;
  // Files left by an earlier document stay as they are.
  if (lines.empty()) return std::nullopt;
  const std::string text = documentText(lines);
  if (auto failure = writeFileAtomically(kDocument, text, kCellFileDurability)) {
    return failure;
  }
  if (auto failure = writeFileAtomically(kDocumentCopy, text, kCellFileDurability)) {
    return failure;
  }
  // Rendered from the text as it would be read back from the file.
  const RenderedDocument rendered = renderCellDocument(documentLinesOf(text), mark);
  if (auto failure = writeRenderedText(rendered, kRenderedText, kCellFileDurability)) {
    return failure;
  }
  return writeRenderedPage(rendered, kRenderedPage, kCellFileDurability);
}

}  // namespace vorkal
