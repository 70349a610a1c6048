#include "model/cell_lines.h"

#include "core/text.h"

namespace vorkal {
namespace {

constexpr std::string_view kLineBreakMark = "  ";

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

}  // namespace vorkal
