/*
 * Repairs, decodes and normalizes UTF-8 text through utf8proc. toValidUtf8() comes first, since
 * decodeAt() and the word functions expect valid input. Words then get two forms: foldWord() evens
 * out case and composition but keeps accents, while matchKey() also drops accents and strokes and
 * falls back on foldWord() when the library reports an error. Both take a short way for pure
 * ASCII.
 */
#include "wordmill/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>
#include <vector>

namespace vorkal::wordmill {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

const utf8proc_uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

}  // namespace

ValidText toValidUtf8(std::string_view bytes) {
  ValidText result;
  result.text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Runs of ASCII, most of a page, go across whole.
    std::size_t ascii = at;
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii > at) {
      result.text.append(bytes.substr(at, ascii - at));
      at = ascii;
      continue;
    }
    utf8proc_int32_t codePoint = 0;
    const auto length = utf8proc_iterate(
        bytesOf(bytes.substr(at)), static_cast<utf8proc_ssize_t>(bytes.size() - at), &codePoint);
    // Only one byte is skipped, so decoding resumes at the next one and no valid character behind
    // a bad byte is lost. A three-byte character cut after E2 82 gives two replacements.
    if (length <= 0) {
      result.text += kReplacement;
      result.replaced = true;
      ++at;
    } else {
      result.text.append(bytes.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    }
  }
  return result;
}

void appendCodePoint(std::string& out, char32_t codePoint) {
  utf8proc_uint8_t buffer[4];
  const auto cp = static_cast<utf8proc_int32_t>(codePoint);
  // Surrogates and values above 0x10FFFF have no UTF-8 form, so the replacement character stands
  // in for them.
  if (!utf8proc_codepoint_valid(cp)) {
    out += kReplacement;
    return;
  }
  const auto length = utf8proc_encode_char(cp, buffer);
  out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// `at` must lie within the text and on the first byte of a character.
DecodedCharacter decodeAt(std::string_view validText, std::size_t at) {
  const auto byte = static_cast<unsigned char>(validText[at]);
  if (byte < 0x80) return {byte, 1};
  utf8proc_int32_t codePoint = 0;
  const auto length =
      utf8proc_iterate(bytesOf(validText.substr(at)),
                       static_cast<utf8proc_ssize_t>(validText.size() - at), &codePoint);
  // A length of 1 keeps a caller that steps by the length moving forward.
  if (length <= 0) return {0xFFFD, 1};
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(length)};
}

std::string foldWord(std::string_view word) {
  bool ascii = true;
  for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string folded(word);
    for (char& c : folded) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
  }
  // Case folding can change the length, as "Straße" becomes "strasse", so the library allocates
  // the result and it must be freed here. Composing makes a letter followed by a combining accent
  // equal to the single accented character.
  utf8proc_uint8_t* mapped = nullptr;
  const auto length = utf8proc_map(
      bytesOf(word), static_cast<utf8proc_ssize_t>(word.size()), &mapped,
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
  // Words come from valid text, so mapping cannot fail; keep the word as it is if it does.
  std::string folded = length < 0 ? std::string(word)
                                  : std::string(reinterpret_cast<const char*>(mapped),
                                                static_cast<std::size_t>(length));
  std::free(mapped);
  return folded;
}

namespace {

/// Letters whose combining marks are accents a reader may leave out when typing.
bool takesStrippableAccents(utf8proc_int32_t base) {
  // Tested on the base letter, not the mark: outside these two ranges marks can be vowel signs
  // that tell words apart, so they stay.
  return base < 0x0530 || (base >= 0x1E00 && base < 0x2000);
}

/// Letters with a stroke have no decomposition, but readers type them without it too.
utf8proc_int32_t strokeless(utf8proc_int32_t point) {
  // Lower case is enough here, as matchKey() folds case before it calls this.
  switch (point) {
    case 0x0142:  // ł
      return 'l';
    case 0x0111:  // đ
      return 'd';
    case 0x00F8:  // ø
      return 'o';
    case 0x0127:  // ħ
      return 'h';
    case 0x0167:  // ŧ
      return 't';
    default:
      return point;
  }
}

}  // namespace

// Splits letters from their marks, drops the marks that are accents and joins the rest again:
// "Łódź" folds to "łódź", loses its two acute accents and then the stroke, and gives "lodz".
std::string matchKey(std::string_view word) {
  bool ascii = true;
  for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return foldWord(word);
  std::vector<utf8proc_int32_t> points(word.size() * 2 + 8);
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE |
                                                      UTF8PROC_COMPAT | UTF8PROC_CASEFOLD);
  auto count =
      utf8proc_decompose(bytesOf(word), static_cast<utf8proc_ssize_t>(word.size()), points.data(),
                         static_cast<utf8proc_ssize_t>(points.size()), options);
  // When the buffer is too small the library returns the size it needs, so the second call starts
  // over with exactly that room.
  if (count > static_cast<utf8proc_ssize_t>(points.size())) {
    points.resize(static_cast<std::size_t>(count));
    count = utf8proc_decompose(bytesOf(word), static_cast<utf8proc_ssize_t>(word.size()),
                               points.data(), count, options);
  }
  if (count < 0) return foldWord(word);
  std::size_t kept = 0;
  utf8proc_int32_t base = 0;
  for (utf8proc_ssize_t i = 0; i < count; ++i) {
    const utf8proc_int32_t point = points[static_cast<std::size_t>(i)];
    const auto category = utf8proc_category(point);
    const bool mark = category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC ||
                      category == UTF8PROC_CATEGORY_ME;
    // The base stays the same through a row of marks, so several accents on one letter are judged
    // alike. It starts at 0, which means a mark before any letter is dropped.
    if (!mark) base = point;
    if (mark && takesStrippableAccents(base)) continue;
    // kept never passes i, so the points are compacted in place without overwriting one still to
    // be read.
    points[kept++] = strokeless(point);
  }
  // The marks that stay are put back on their letters (NFC), as foldWord gives them.
  const auto length =
      utf8proc_reencode(points.data(), static_cast<utf8proc_ssize_t>(kept),
                        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (length < 0) return foldWord(word);
  return std::string(reinterpret_cast<const char*>(points.data()),
                     static_cast<std::size_t>(length));
}

}  // namespace vorkal::wordmill
