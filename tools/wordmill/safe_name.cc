/*
 * Makes file-name parts out of words by escaping each character outside a-z and 0-9, and falls
 * back to a cut name with a hash when the result grows too long. The search script's safeName
 * escapes in the same way to find word files by the first two characters of a key, so the two must
 * change together.
 */
#include "wordmill/safe_name.h"

#include <cstdint>

#include "wordmill/unicode_text.h"

namespace vorkal::wordmill {

namespace {

// Leaves room for the "i_" / "s_" prefix and ".htm" within the 255 bytes of a file name.
constexpr std::size_t kLongestName = 120;
// With "-" and 16 hash digits a cut name has 117 bytes, which stays within kLongestName.
constexpr std::size_t kCutNameLength = 100;

// Writes exactly `digits` digits, highest first and padded with zeros, so 0x416 in four digits
// gives "0416". Bits above that width are dropped, so the caller picks a width that holds the
// value.
void appendHex(std::string& out, std::uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out.push_back(kDigits[(value >> shift) & 0xF]);
}

// This is 64-bit FNV-1a; the multiplication is meant to wrap modulo 2^64.
std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // Where char is signed, a byte above 0x7F would spread its sign into the upper bits without
    // this cast, and names would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string safeNameOf(std::string_view word) {
  std::string name;
  name.reserve(word.size());
  const ValidText valid = toValidUtf8(word);
  const std::string_view text = valid.text;
  for (std::size_t at = 0; at < text.size();) {
    const auto character = decodeAt(text, at);
    const char32_t c = character.codePoint;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      name.push_back(static_cast<char>(c));
    } else if (c <= 0xFFFF) {
      // "_" itself is escaped too, as "_005f", so an underscore in a name always begins an escape.
      // A second "_" is no hex digit, which tells the six-digit form from this one.
      name.push_back('_');
      appendHex(name, c, 4);
    } else {
      name += "__";
      appendHex(name, c, 6);
    }
    at += character.length;
  }
  if (name.size() > kLongestName) {
    // The cut may fall inside an escape, which does no harm since names are not decoded here.
    // Thirty Cyrillic letters make 150 bytes and are cut, while 24 make exactly 120 and stay. An
    // uncut name holds no "-", because that character is escaped as "_002d", so it cannot equal a
    // cut one.
    name.resize(kCutNameLength);
    name.push_back('-');
    name += hashDigitsOf(word);
  }
  return name;
}

std::string hashDigitsOf(std::string_view bytes) {
  std::string digits;
  appendHex(digits, fnv1a(bytes), 16);
  return digits;
}

}  // namespace vorkal::wordmill
