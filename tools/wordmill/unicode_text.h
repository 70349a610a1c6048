#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// Text made valid UTF-8.
struct ValidText {
  std::string text;
  /// True when some bytes were not UTF-8 and were replaced.
  bool replaced = false;
};

/// The bytes as UTF-8, every byte that does not belong to a well-formed character replaced
/// by U+FFFD.
ValidText toValidUtf8(std::string_view bytes);

/// Appends the UTF-8 form of a code point; an invalid one (a surrogate, above U+10FFFF)
/// appends U+FFFD.
void appendCodePoint(std::string& out, char32_t codePoint);

/// The code point that starts at `at` of valid UTF-8 text, and its length in bytes.
struct DecodedCharacter {
  char32_t codePoint = 0;
  std::size_t length = 1;
};
DecodedCharacter decodeAt(std::string_view validText, std::size_t at);

/// The word form of a word: case-folded and composed (NFC), so that "Straße", "STRASSE" and
/// "strasse" give one form.
std::string foldWord(std::string_view word);

/// The key a word is found by: its word form with the accents of Latin, Greek and Cyrillic
/// letters removed, the stroke of "ł", "đ", "ø", "ħ", "ŧ" too, and compatibility forms
/// (ligatures, full-width letters) spelled out, so that "čaša" and "casa", "Müller" and
/// "muller", "Straße" and "STRASSE", "łódź" and "lodz" give one key.
/// Marks of other scripts (the vowel signs of Indic scripts) are part of their letters and
/// stay.
std::string matchKey(std::string_view word);

}  // namespace vorkal::wordmill
