#include "platform/code_page.h"

// The whole-text conversion is one piece given to the system's converter.

namespace vorkal {

std::optional<Converted> convertText(std::string_view text, int fromCodePage, int toCodePage) {
  auto converter = CodePageConverter::open(fromCodePage, toCodePage);
  if (!converter) return std::nullopt;
  Converted result;
  result.text.reserve(text.size() * 2);
  converter->convert(text, true, result.text);
  result.unmappable = converter->unmappable();
  return result;
}

}  // namespace vorkal
