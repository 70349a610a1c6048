#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace vorkal {

/// `text` made exactly `width` terminal columns wide: padded with blanks (on the left when
/// `rightAlign`), or, when wider, its first `width` - 1 columns and "-". The text is in
/// `codePage` (0: one byte is one column); a character is never cut, so a wide character
/// that would straddle the dash gives way to a blank. "" when `width` is 0 or less.
std::string fitText(std::string_view text, int width, bool rightAlign, int codePage = 0);

/// A cell fitted to `width`: right-aligned when it looks numeric, else left-aligned.
std::string fitCell(std::string_view cell, int width, int codePage = 0);

}  // namespace vorkal
