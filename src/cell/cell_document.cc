/*
 * Converts between a cell's text and a document's lines, in memory and on disk. Reading goes from
 * file to lines to cell text; writing splits the cell text with cellDocumentLines and ends each
 * line with CR LF. Encoding trims every line, so indentation does not survive a round trip.
 */
#include "cell/cell_document.h"

#include <algorithm>

#include "cell/cell_files.h"
#include "core/text.h"
#include "platform/files.h"

namespace vorkal {

namespace {

constexpr std::string_view kLineBreakMark = "  ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string encodeCellDocument(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += trimSpaces(line);
    text += kLineBreakMark;
  }
  return text;
}

std::vector<std::string> documentLinesOf(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> lines;
  while (!text.empty()) {
    // Without a further line end the search gives npos, which min cuts to the text's length: the
    // rest becomes the last line.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.emplace_back(text.substr(0, end));
    std::size_t next = end;
    // CR LF is skipped as one break, so "a\r\n\r\nb" gives "a", "" and "b".
    if (next < text.size()) next += text.substr(next).starts_with("\r\n") ? 2 : 1;
    text.remove_prefix(next);
  }
  return lines;
}

std::vector<std::string> readDocumentLines(const std::string& path) {
  const auto text = readWholeFile(path);
  return text ? documentLinesOf(*text) : std::vector<std::string>{};
}

std::optional<Failure> writeCellDocumentFile(std::string_view cellText, const std::string& path) {
  std::string content;
  for (const std::string& line : cellDocumentLines(cellText)) content += line + "\r\n";
  return writeFileAtomically(path, content, kCellFileDurability);
}

bool writeCellDocument(std::string_view cellText, const std::string& path) {
  return !writeCellDocumentFile(cellText, path);
}

std::string readCellDocument(const std::string& path) {
  return encodeCellDocument(readDocumentLines(path));
}

}  // namespace vorkal
