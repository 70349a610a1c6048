#include "model/cell_lines.h"

#include "core/text.h"

namespace vorkal {
namespace {

constexpr std::string_view kLineBreakMark = "  ";

}  // namespace

void cellDocumentLineViews(std::string_view cellText, std::vector<std::string_view>& lines) {
  lines.clear();
  std::string_view rest = cellText;
  for (auto mark = rest.find(kLineBreakMark); mark != std::string_view::npos;
       mark = rest.find(kLineBreakMark)) {
    lines.push_back(trimSpaces(rest.substr(0, mark)));
    // Trimming what follows the mark makes a longer run of spaces count as one mark.
    rest = trimSpaces(rest.substr(mark + kLineBreakMark.size()));
  }
  lines.push_back(trimSpaces(rest));
}

std::vector<std::string> cellDocumentLines(std::string_view cellText) {
  std::vector<std::string_view> views;
  cellDocumentLineViews(cellText, views);
  std::vector<std::string> lines;
  lines.reserve(views.size());
  // A line that is blank after trimming is kept as two spaces, so that it still occupies a
  // line of the document instead of vanishing.
  for (const auto view : views) lines.emplace_back(view.empty() ? kLineBreakMark : view);
  return lines;
}

}  // namespace vorkal
