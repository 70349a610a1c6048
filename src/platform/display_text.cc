/*
 * Splits text into characters, measures them in terminal columns, replaces the hidden ones and
 * wraps lines. characterLength sets the step and never gives 0 for text that is not empty, so the
 * loops built on it always advance. A character of several bytes is decoded to a code point,
 * GB18030 by way of UTF-8, which decides both whether it is hidden and how wide it is. A hidden
 * character counts as one column, the width of its "?", so measuring the raw text agrees with what
 * shownInCodePage returns.
 */
#include "platform/display_text.h"

#include <algorithm>
#include <vector>

#include <utf8proc.h>

#include "platform/code_page.h"

namespace vorkal {
namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// Needs at least one byte, which characterLength ensures. The second byte tells the two forms
// apart: 81 40 gives 2, 81 30 81 30 gives 4. A cut-off 81 30 gives 1, and its 30 is then read as a
// character of its own.
std::size_t gb18030Length(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (!inRange(byte(0), 0x81, 0xFE) || text.size() < 2) return 1;
  if (inRange(byte(1), 0x40, 0x7E) || inRange(byte(1), 0x80, 0xFE)) return 2;
  if (inRange(byte(1), 0x30, 0x39) && text.size() >= 4 && inRange(byte(2), 0x81, 0xFE) &&
      inRange(byte(3), 0x30, 0x39)) {
    return 4;
  }
  return 1;
}

// The character's code point, or -1 for a byte that begins no well-formed character.
utf8proc_int32_t utf8CodePoint(std::string_view character) {
  utf8proc_int32_t codePoint = -1;
  const auto used = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(character.data()),
                                     static_cast<utf8proc_ssize_t>(character.size()), &codePoint);
  return used > 0 ? codePoint : -1;
}

// The code point of a character of GB18030 that takes two or four bytes, or -1.
utf8proc_int32_t gb18030CodePoint(std::string_view character) {
  const auto utf8 = convertText(character, kGb18030CodePageNumber, kUtf8CodePageNumber);
  if (!utf8 || utf8->unmappable > 0) return -1;
  return utf8CodePoint(utf8->text);
}

// A code point of -1 passes the first test too, so undecodable bytes count as one column.
int codePointColumns(utf8proc_int32_t codePoint) {
  // Controls are shown as "?"; the terminal never sees them.
  if (codePoint < 0x20 || codePoint == 0x7F ||
      isHiddenCodePoint(static_cast<char32_t>(codePoint))) {
    return 1;
  }
  const int width = utf8proc_charwidth(codePoint);
  return width < 0 ? 1 : width;
}

}  // namespace

bool isHiddenCodePoint(char32_t codePoint) {
  return (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0x200E || codePoint == 0x200F ||
         (codePoint >= 0x202A && codePoint <= 0x202E) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void appendShownUtf8(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = characterLength(text.substr(i), kUtf8CodePageNumber);
    const std::string_view character = text.substr(i, length);
    // characterLength gives 1 both for ASCII and for a byte that begins nothing; the byte's value
    // tells them apart.
    const bool stray = length == 1 && static_cast<unsigned char>(text[i]) >= 0x80;
    if (stray ||
        (length > 1 && isHiddenCodePoint(static_cast<char32_t>(utf8CodePoint(character))))) {
      out += '?';
    } else {
      out.append(character);
    }
    i += length;
  }
}

namespace {

// True for one character of `codePage` that the terminal must not receive as it is.
bool isHiddenCharacter(std::string_view character, int codePage) {
  if (codePage == kUtf8CodePageNumber) {
    return character.size() > 1 &&
           isHiddenCodePoint(static_cast<char32_t>(utf8CodePoint(character)));
  }
  // The two-byte characters of GB18030 are those of the older Chinese code pages, which hold
  // none of the hidden ones: they all take four bytes, the C1 controls too.
  return character.size() == 4 &&
         isHiddenCodePoint(static_cast<char32_t>(gb18030CodePoint(character)));
}

}  // namespace

std::string shownInCodePage(std::string_view text, int codePage) {
  if (codePage != kUtf8CodePageNumber && codePage != kGb18030CodePageNumber) {
    return std::string(text);
  }
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = characterLength(text.substr(i), codePage);
    const std::string_view character = text.substr(i, length);
    shown.append(isHiddenCharacter(character, codePage) ? std::string_view("?") : character);
    i += length;
  }
  return shown;
}

std::size_t characterLength(std::string_view text, int codePage) {
  if (text.empty()) return 0;
  if (static_cast<unsigned char>(text[0]) < 0x80) return 1;
  if (codePage == kUtf8CodePageNumber) {
    utf8proc_int32_t codePoint = -1;
    const auto used = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                       static_cast<utf8proc_ssize_t>(text.size()), &codePoint);
    // An error from utf8proc is negative. Stepping over a single byte lets the next call start
    // afresh: E4 BD A0 gives 3, E4 BD without its last byte gives 1.
    return used > 0 ? static_cast<std::size_t>(used) : 1;
  }
  if (codePage == kGb18030CodePageNumber) return gb18030Length(text);
  return 1;
}

int characterColumns(std::string_view character, int codePage) {
  if (character.size() < 2) return 1;
  if (codePage == kUtf8CodePageNumber) return codePointColumns(utf8CodePoint(character));
  if (codePage == kGb18030CodePageNumber) {
    const utf8proc_int32_t codePoint = gb18030CodePoint(character);
    return codePoint < 0 ? 1 : codePointColumns(codePoint);
  }
  return 1;
}

int displayColumns(std::string_view text, int codePage) {
  int columns = 0;
  // A character has at least one byte and takes at most two columns, so this limit never cuts the
  // text short.
  leadingColumns(text, static_cast<int>(text.size()) * 2, codePage, &columns);
  return columns;
}

std::string_view leadingColumns(std::string_view text, int columns, int codePage,
                                int* shownColumns) {
  std::size_t end = 0;
  int taken = 0;
  while (end < text.size()) {
    const std::size_t length = characterLength(text.substr(end), codePage);
    const int width = length == 1 ? 1 : characterColumns(text.substr(end, length), codePage);
    // A mark of width 0 still fits when the columns are used up, so it stays with its letter. With
    // 3 columns and two wide characters, the second would make 4, so the first is returned alone
    // and 2 columns are reported.
    if (taken + width > columns) break;
    taken += width;
    end += length;
  }
  if (shownColumns) *shownColumns = taken;
  return text.substr(0, end);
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
    // The written line stops at end, and the rest begins at cut. "ab cd ef" in 4 columns fits "ab
    // c"; the last blank is at 2, so "ab" is written and "cd ef" goes round again.
    std::size_t end = cut;
    // Without a blank, or with just a leading one, the word itself is cut. When a wide character
    // meets a single column, fits is empty; taking that character whole exceeds the width but
    // keeps the loop moving.
    if (cut == std::string_view::npos || cut == 0) {
      end = fits.empty() ? characterLength(line, codePage) : fits.size();
      cut = end;
    }
    while (end > 0 && line[end - 1] == ' ') --end;
    out.emplace_back(line.substr(0, end));
    line.remove_prefix(cut);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    // Just blanks were left, as with "abcd  " in 4 columns: they add no empty line.
    if (line.empty()) return;
  }
}

}  // namespace

std::vector<std::string> wrapAtBlanks(std::string_view line, int columns, int codePage) {
  std::vector<std::string> lines;
  for (;;) {
    const auto end = line.find('\n');
    // An empty piece still gives a line, so "a\n" becomes "a" and "".
    wrapOneLine(line.substr(0, end), columns, codePage, lines);
    if (end == std::string_view::npos) return lines;
    line.remove_prefix(end + 1);
  }
}

}  // namespace vorkal
