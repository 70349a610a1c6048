// Cell documents: a cell text of any bytes split into document lines, the lines encoded
// back, a document file read, and the lines laid out as text and page.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cell/cell_document.h"
#include "cell/cell_page_renderer.h"
#include "fuzz_files.h"

namespace {

using namespace vorkal;

std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= bytes.size();) {
    const auto end = std::min(bytes.find('\n', start), bytes.size());
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto cellLines = cellDocumentLines(bytes);
  if (cellLines.empty()) std::abort();
  // Opening a cell in the editor and saving it unchanged may settle its line ends once, but
  // never makes it grow edit after edit.
  const std::string saved = encodeCellDocument(cellDocumentLines(encodeCellDocument(cellLines)));
  if (encodeCellDocument(cellDocumentLines(saved)) != saved) std::abort();

  fuzz::freshScratchDirectory();
  fuzz::writeInputFile("cell.edit.txt", data, size);
  const auto fileLines = readDocumentLines("cell.edit.txt");
  readCellDocument("cell.edit.txt");

  const RenderedDocument rendered = renderCellDocument(splitLines(bytes));
  if (rendered.textLines.size() > rendered.pageLines.size()) std::abort();
  renderCellDocument(fileLines);
  return 0;
}
