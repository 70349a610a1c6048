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

std::string_view trimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

namespace {

void wrapOneLine(std::string_view line, int columns, int codePage, std::vector<std::string>& out) {
  columns = std::max(columns, 1);
  for (;;) {
    const std::string_view fits = leadingColumns(line, columns, codePage);
    if (fits.size() == line.size()) {
      out.emplace_back(line);
      return;
    }
    // Break at the last blank that the line reaches, the one just past it included.
    std::size_t cut = line[fits.size()] == ' ' ? fits.size() : fits.rfind(' ');
    std::size_t end = cut;
    if (cut == std::string_view::npos || cut == 0) {
      end = fits.empty() ? characterLength(line, codePage) : fits.size();
      cut = end;
    }
    while (end > 0 && line[end - 1] == ' ') --end;
    out.emplace_back(line.substr(0, end));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty()) return;
  }
}

}  // namespace

std::vector<std::string> wrapAtBlanks(std::string_view line, int columns, int codePage) {
  std::vector<std::string> lines;
  for (;;) {
    const auto end = line.find('\n');
    wrapOneLine(line.substr(0, end), columns, codePage, lines);
    if (end == std::string_view::npos) return lines;
    line.remove_prefix(end + 1);
  }
}

std::string shownText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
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
  if (digits == 0) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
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
    value = std::max(value * 10 - (line[i] - '0'), kLowest);
  }
  if (!negative) return static_cast<int>(std::min(-value, 0LL + std::numeric_limits<int>::max()));
  return static_cast<int>(value);
}

int typedRoundedNumber(std::string_view line) {
  const double value = std::nearbyint(numericValue(line));
  constexpr double kHighest = std::numeric_limits<int>::max();
  constexpr double kLowest = std::numeric_limits<int>::min();
  if (value > kHighest) return std::numeric_limits<int>::max();
  if (value < kLowest) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string typedText(std::string_view line) {
  const std::string_view trimmed = trimSpaces(line);
  if (!trimmed.empty() && trimmed.front() == '"') {
    const auto rest = trimmed.substr(1);
    return std::string(rest.substr(0, rest.find('"')));
  }
  return std::string(trimSpaces(trimmed.substr(0, trimmed.find(','))));
}

bool looksNumeric(std::string_view text) {
  bool sawNumberCharacter = false;
  for (const char c : text) {
    if (c == ' ') continue;
    const bool numberCharacter =
        (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.';
    if (!numberCharacter) return false;
    sawNumberCharacter = true;
  }
  return sawNumberCharacter;
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace vorkal
