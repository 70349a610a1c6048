#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace vorkal {

/// `text` made exactly `width` characters long: padded with blanks (on the left when
/// `rightAlign`), or, when longer, its first `width` - 1 characters and "-". "" when
/// `width` is 0 or less.
std::string fitText(std::string_view text, int width, bool rightAlign);

/// A cell fitted to `width`: right-aligned when it looks numeric, else left-aligned.
std::string fitCell(std::string_view cell, int width);

}  // namespace vorkal
