/*
 * Splits, cuts, masks and reads text byte by byte, keeping no state between calls. characterCut
 * walks from character to character by the lengths that the two helpers above it give. For
 * numbers, numericValue hands strtod only what leadingNumber accepted, and typedRoundedNumber
 * rounds that result, while typedNumber gathers its digits itself; all three give 0 when there is
 * no number. isPlainFileName combines the checks for refused characters and device names into one
 * answer about a typed name.
 */
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/display_text.h"

namespace vorkal {

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerLetter(c);
  return lower;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> textLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each round takes one line, which may be empty: "a\r\n\r\nb" gives "a", "" and "b".
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);  // CR LF is one line end
  }
  return lines;
}

std::string_view trimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

namespace {

bool isInRange(std::string_view text, std::size_t at, unsigned char low, unsigned char high) {
  // A position past the end counts as out of range, so callers can test a following byte without
  // checking the size first.
  if (at >= text.size()) return false;
  const auto byte = static_cast<unsigned char>(text[at]);
  return byte >= low && byte <= high;
}

// The bytes of the GB18030 character at `at`: one, two (a lead byte and a trail byte), or
// four (lead, digit, lead, digit).
std::size_t gb18030Length(std::string_view text, std::size_t at) {
  if (!isInRange(text, at, 0x81, 0xFE)) return 1;
  // A lead byte at the very end still counts as two, so that characterCut leaves it out when the
  // limit falls right after it.
  if (at + 1 >= text.size()) return 2;
  if (isInRange(text, at + 1, 0x30, 0x39)) return 4;
  return isInRange(text, at + 1, 0x40, 0xFE) && text[at + 1] != '\x7F' ? 2 : 1;
}

// The bytes of the UTF-8 character at `at`, one for a byte that begins none.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
  // Stops at the end of the text, so a character broken off there keeps its full length: E2 82
  // alone gives 3. A wrong byte within it gives 1, as in E2 41.
  for (std::size_t next = at + 1; next < at + length && next < text.size(); ++next) {
    if (!isInRange(text, next, 0x80, 0xBF)) return 1;
  }
  return length;
}

}  // namespace

std::size_t characterCut(std::string_view text, std::size_t limit, int codePage) {
  const std::size_t end = std::min(limit, text.size());
  if (codePage != 54936 && codePage != 65001) return end;
  std::size_t at = 0;
  while (at < end) {
    const std::size_t length = codePage == 54936 ? gb18030Length(text, at) : utf8Length(text, at);
    // Compared with the limit, not with the end of the text. E2 82 AC with a limit of 2 is cut at
    // 0; E2 82 with a limit of 5 moves on to 3, which the last line brings back to 2.
    if (at + length > limit) return at;
    at += length;
  }
  return std::min(at, end);
}

std::string shownText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // Unsigned, because where char is signed the bytes from 0x80 up are negative and would pass as
    // less than 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the longest leading part of `text` that reads as a decimal number, written in
// the form strtod understands ('d' exponents become 'e').
std::string leadingNumber(std::string_view text) {
  std::string number;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.push_back(text[i++]);
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) number.push_back(text[i++]), ++digits;
  if (i < text.size() && text[i] == '.') {
    number.push_back(text[i++]);
    while (i < text.size() && isDigit(text[i])) number.push_back(text[i++]), ++digits;
  }
  // A sign or a point without digits is no number: "-." gives an empty text, which numericValue
  // turns into 0.
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    // The exponent is gathered apart and joined only once it has a digit: "1D3" gives "1e3", but
    // "5e+" gives "5".
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent.push_back(text[j++]);
    const std::size_t exponentStart = j;
    while (j < text.size() && isDigit(text[j])) exponent.push_back(text[j++]);
    if (j > exponentStart) number += exponent;
  }
  return number;
}

}  // namespace

double numericValue(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  const std::string number = leadingNumber(text.substr(first));
  if (number.empty()) return 0;
  // strtod would also accept forms such as "inf" or "0x1A", but leadingNumber lets through nothing
  // of the first and only "0" of the second.
  const double value = std::strtod(number.c_str(), nullptr);
  // Too large for a double: the largest of its sign, so that a huge typed number still
  // counts as huge and not as nothing.
  if (!std::isfinite(value)) return std::copysign(std::numeric_limits<double>::max(), value);
  return value;
}

int typedNumber(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  const bool negative = line[i] == '-';
  if (line[i] == '+' || line[i] == '-') ++i;
  // Accumulated negatively, so that the lowest integer needs no special case.
  long long value = 0;
  constexpr long long kLowest = std::numeric_limits<int>::min();
  for (; i < line.size() && isDigit(line[i]); ++i) {
    // Held at the limit after each digit, so that a line of any length cannot overflow: the
    // product stays within ten times the lowest int, which a long long can hold.
    value = std::max(value * 10 - (line[i] - '0'), kLowest);
  }
  // The lowest int has no positive counterpart, so a positive number held there, 2147483648, comes
  // down to 2147483647.
  if (!negative) return static_cast<int>(std::min(-value, 0LL + std::numeric_limits<int>::max()));
  return static_cast<int>(value);
}

int typedRoundedNumber(std::string_view line) {
  const double value = std::nearbyint(numericValue(line));
  constexpr double kHighest = std::numeric_limits<int>::max();
  constexpr double kLowest = std::numeric_limits<int>::min();
  // Both limits are tested before the cast, because converting a double that lies outside the
  // range of int is undefined.
  if (value > kHighest) return std::numeric_limits<int>::max();
  if (value < kLowest) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string typedText(std::string_view line) {
  const std::string_view trimmed = trimSpaces(line);
  if (!trimmed.empty() && trimmed.front() == '"') {
    const auto rest = trimmed.substr(1);
    // Without a closing quote, find gives npos and substr keeps the whole rest, commas included.
    // Spaces inside the quotes stay.
    return std::string(rest.substr(0, rest.find('"')));
  }
  // Trimmed a second time because the cut can leave spaces before the comma: "a b , c" gives "a
  // b".
  return std::string(trimSpaces(trimmed.substr(0, trimmed.find(','))));
}

bool looksNumeric(std::string_view text) {
  bool sawNumberCharacter = false;
  for (const char c : text) {
    if (c == ' ') continue;
    // Judges characters, not form: "1-2" and a lone "-" pass, while "1e5" fails on its letter.
    const bool numberCharacter =
        (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.';
    if (!numberCharacter) return false;
    sawNumberCharacter = true;
  }
  return sawNumberCharacter;
}

namespace {

// Windows gives these names, with any extension, to its devices, in every directory.
bool isDeviceName(std::string_view name) {
  // Cut at the first dot, with the spaces before it dropped, so that "nul.tar.gz" and "NUL .txt"
  // are both recognised.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string lower = lowerAscii(base);
  if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul") return true;
  return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
         lower[3] >= '1' && lower[3] <= '9';
}

bool holdsRefusedCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    // The cast keeps the bytes of UTF-8 letters, 0x80 and up, from comparing as negative and being
    // refused as control bytes.
    return static_cast<unsigned char>(c) < 0x20 || contains("/\\:?*\"<>|", std::string_view(&c, 1));
  });
}

}  // namespace

// The test for an empty name has to come first, since back() needs at least one character.
bool isPlainFileName(std::string_view name) {
  // A trailing dot also refuses "." and "..".
  return !name.empty() && !holdsRefusedCharacter(name) && name.back() != '.' &&
         name.back() != ' ' && !isDeviceName(name);
}

}  // namespace vorkal
