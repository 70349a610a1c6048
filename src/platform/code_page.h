#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorkal {

/// The text of a conversion between code pages.
struct Converted {
  std::string text;
  std::size_t unmappable = 0;  ///< characters that became '?'
};

/// True for the code pages the program converts: 1250-1258, 54936 (GB18030), 65001 (UTF-8).
bool isSupportedCodePage(int codePage);

/// Converts `text` from one code page to another. A character that the source cannot
/// decode or the target cannot encode becomes '?', and the rest is converted.
/// Returns nullopt when either code page is not supported.
std::optional<Converted> convertText(std::string_view text, int fromCodePage, int toCodePage);

}  // namespace vorkal
