#include "cell/cell_document.h"

#include "cell/cell_files.h"
#include "core/text.h"
#include "platform/files.h"

namespace vorkal {

namespace {

constexpr std::string_view kLineBreakMark = "  ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A line that is blank after trimming is kept as two spaces, so that it still occupies a
// line of the document instead of vanishing.
std::string documentLine(std::string_view piece) {
  const std::string_view trimmed = trimSpaces(piece);
  return trimmed.empty() ? std::string(kLineBreakMark) : std::string(trimmed);
}

}  // namespace

std::vector<std::string> cellDocumentLines(std::string_view cellText) {
  std::vector<std::string> lines;
  std::string_view rest = cellText;
  for (auto mark = rest.find(kLineBreakMark); mark != std::string_view::npos;
       mark = rest.find(kLineBreakMark)) {
    lines.push_back(documentLine(rest.substr(0, mark)));
    // Trimming what follows the mark makes a longer run of spaces count as one mark.
    rest = trimSpaces(rest.substr(mark + kLineBreakMark.size()));
  }
  lines.push_back(documentLine(rest));
  return lines;
}

std::string encodeCellDocument(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += trimSpaces(line);
    text += kLineBreakMark;
  }
  return text;
}

std::vector<std::string> readDocumentLines(const std::string& path) {
  std::vector<std::string> lines = readLines(path);
  if (lines.empty() || !std::string_view(lines.front()).starts_with(kByteOrderMark)) {
    return lines;
  }
  // A file holding nothing but the mark is an empty document, not one blank line.
  if (lines.size() == 1 && lines.front() == kByteOrderMark &&
      fileSize(path) == kByteOrderMark.size()) {
    return {};
  }
  lines.front().erase(0, kByteOrderMark.size());
  return lines;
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
