#include "grid/cell_fitting.h"

#include <algorithm>

namespace vorkal {

std::string fitText(std::string_view text, int width, bool rightAlign) {
  if (width <= 0) return {};
  const auto size = static_cast<std::size_t>(width);
  if (text.size() > size) {
    // The dash shows that the text goes on beyond the column.
    std::string cut(text.substr(0, size - 1));
    cut += '-';
    return cut;
  }
  const std::string padding(size - text.size(), ' ');
  return rightAlign ? padding + std::string(text) : std::string(text) + padding;
}

std::string fitCell(std::string_view cell, int width) {
  return fitText(cell, width, looksNumeric(cell));
}

}  // namespace vorkal
