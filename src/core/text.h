#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/display_text.h"

namespace vorkal {

/// A letter A to Z in lower case; every other byte as it is.
inline char lowerLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
/// `text` with the letters A to Z turned into lower case; every other byte unchanged.
std::string lowerAscii(std::string_view text);
/// `text` without space characters at both ends (tabs and other blanks stay).
std::string_view trimSpaces(std::string_view text);
/// `lines`, each ended by CR LF, the line end of the files the program writes.
std::string joinLines(const std::vector<std::string>& lines);
/// The lines of `text` as a work file of it reads back (see LineReader): a line ends at
/// CR LF, a lone CR or a lone LF, and a final line end adds no empty line.
std::vector<std::string> textLines(std::string_view text);
/// True when `text` contains `part`.
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

/// The length of the longest start of `text` of at most `limit` bytes that ends between two
/// characters of the code page `codePage`: a cut there never splits a character of GB18030
/// (54936: two or four bytes) or UTF-8 (65001); in the single-byte code pages every byte is
/// a character. Bytes that form no character count one each. `text` may end inside a
/// character that the limit would cut: a lead byte is taken to start a character as long as
/// it says.
std::size_t characterCut(std::string_view text, std::size_t limit, int codePage);

/// `text` as it is shown on the terminal: every control byte (0x00 to 0x1F and 0x7F: NUL,
/// backspace, tab, line ends, ESC, ...) becomes "?", a mark that every code page holds, so
/// that text from a table can neither steer the terminal nor shift the grid's columns.
/// Other bytes stay, one for one, so the shown text is as long as the text.
std::string shownText(std::string_view text);

/// The numeric value of a text: that of its longest leading part, after leading spaces,
/// that reads as a decimal number (sign, digits, decimal point and digits, an exponent
/// introduced by "e" or "d" in either case); 0 when there is none.
double numericValue(std::string_view text);

/// True when `text` holds at least one non-blank and every non-blank is a digit or one of
/// "+", ",", "-", "."; blanks anywhere are ignored. False for an empty or all-blank text.
/// The grid and the table page align such cells to the right.
bool looksNumeric(std::string_view text);

/// True when a name typed by the user can stand as a file of the working directory on
/// every system, so that one typed name gives the same file on Linux and on Windows: not
/// empty, not "." or "..", without "/", "\" or ":" (which lead out of the directory on
/// Windows: "..\x", "c:x"), without the characters Windows refuses in a name
/// (? * " < > | and the control bytes, NUL and tab included), not ending in a dot or a
/// blank, and not a Windows device name (con, prn, aux, nul, com1 to com9, lpt1 to lpt9, in
/// any case and with any extension: "nul.txt").
bool isPlainFileName(std::string_view name);

/// A typed number: the integer at the start of the line, after leading spaces (an optional
/// sign and digits; "1.6" is 1), held within the range of a 32-bit integer; 0 when the line
/// does not begin with one.
int typedNumber(std::string_view line);
/// A typed row number of the grid: the numeric value of the line rounded to the nearest
/// whole number (a half to the even neighbour), held within the range of a 32-bit integer;
/// 0 when the line does not begin with a number.
int typedRoundedNumber(std::string_view line);
/// A typed text: the first comma-separated item of the line with spaces removed at both
/// ends; an item that begins with a double quote runs to the closing quote, without the
/// quotes, commas included.
std::string typedText(std::string_view line);

}  // namespace vorkal
