/*
 * Swaps the characters that the rule bars one for one, so a text keeps its length.
 */
#include "model/cell_text.h"

namespace vorkal {

void cleanCellTextInPlace(char* text, std::size_t size, CellTextRule rule) {
  for (char* c = text; c != text + size; ++c) {
    if (rule.semicolons && *c == ';') *c = ',';
    if (rule.quotes && *c == '"') *c = '\'';
  }
}

std::string cellText(std::string_view text, CellTextRule rule) {
  // Handled here because the in-place pass cannot add a byte.
  if (text.empty() && rule.emptyAsBlank) return " ";
  std::string cell(text);
  cleanCellTextInPlace(cell.data(), cell.size(), rule);
  return cell;
}

}  // namespace vorkal
