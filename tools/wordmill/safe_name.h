#pragma once

#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// A file-name part for a word form, the same on every run: a-z and 0-9 stay as they are;
/// any other character becomes "_" and four hex digits (or "__" and six beyond U+FFFF).
/// Different words give different names. A name that would grow beyond what file systems
/// hold is cut and ends in "-" and a 64-bit hash of the whole word instead.
std::string safeNameOf(std::string_view word);

/// The 16 hex digits of a 64-bit hash of `bytes`, the same on every run: the end of a name
/// cut to what file systems hold.
std::string hashDigitsOf(std::string_view bytes);

}  // namespace vorkal::wordmill
