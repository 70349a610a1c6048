/*
 * Fits text to a column by measuring how much of it the width holds, then padding or cutting it.
 */
#include "grid/cell_fitting.h"

#include "platform/display_text.h"

namespace vorkal {

std::string fitText(std::string_view text, int width, bool rightAlign, int codePage) {
  if (width <= 0) return {};
  int columns = 0;
  const std::string_view whole = leadingColumns(text, width, codePage, &columns);
  if (whole.size() < text.size()) {
    // The dash shows that the text goes on beyond the column.
    std::string cut(leadingColumns(text, width - 1, codePage, &columns));
    // Three characters of two columns each at width 4: one fits into the first 3 columns, one
    // blank fills the gap, then the dash makes 4.
    cut.append(static_cast<std::size_t>(width - 1 - columns), ' ');
    cut += '-';
    return cut;
  }
  const std::string padding(static_cast<std::size_t>(width - columns), ' ');
  return rightAlign ? padding + std::string(text) : std::string(text) + padding;
}

std::string fitCell(std::string_view cell, int width, int codePage) {
  return fitText(cell, width, looksNumeric(cell), codePage);
}

}  // namespace vorkal
