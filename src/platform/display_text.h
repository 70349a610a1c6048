#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// The code page number of UTF-8.
inline constexpr int kUtf8CodePageNumber = 65001;
/// The code page number of GB18030, whose characters take one, two or four bytes.
inline constexpr int kGb18030CodePageNumber = 54936;

/// The number of bytes of the character that begins `text` in `codePage`: 1 in the
/// single-byte code pages; in UTF-8 and GB18030 the length of a well-formed character, and
/// 1 for a byte that begins none (the terminal shows it as one "?"). 0 for an empty text.
std::size_t characterLength(std::string_view text, int codePage);

/// True for a character that never reaches the terminal as it is, and is shown as one "?":
/// the C1 controls (U+0080 to U+009F), which can start an escape sequence, and the marks and
/// controls of writing direction (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069),
/// which would reorder the rest of the line. The table keeps them as they are.
bool isHiddenCodePoint(char32_t codePoint);

/// Appends UTF-8 `text` to `out` as the terminal shows it: every hidden character (see
/// isHiddenCodePoint) and every byte that begins no well-formed character as "?". The one
/// way text from outside reaches a UTF-8 terminal.
void appendShownUtf8(std::string& out, std::string_view text);

/// `text` in `codePage` with every hidden character (see isHiddenCodePoint) written as "?",
/// for a terminal that shows the code page's bytes itself: in UTF-8 and GB18030, the code
/// pages that hold such characters; any other code page's text as it is.
std::string shownInCodePage(std::string_view text, int codePage);

/// The terminal columns the character `character` (one whole character of `codePage`) takes:
/// 2 for wide East Asian characters, 0 for combining marks, 1 for everything else, a byte
/// that begins no character included.
int characterColumns(std::string_view character, int codePage);

/// The terminal columns that `text` takes in `codePage`.
int displayColumns(std::string_view text, int codePage);

/// The longest leading part of `text` that takes at most `columns` terminal columns, never
/// cut inside a character; `shownColumns` receives the columns it takes.
std::string_view leadingColumns(std::string_view text, int columns, int codePage,
                                int* shownColumns = nullptr);

/// `line` broken into lines of at most `columns` terminal columns (text in `codePage`, see
/// displayColumns), at the blanks between words: the blanks at a break are dropped, and a
/// word wider than `columns` is cut between characters. A "\n" in `line` breaks it too.
/// At least one line, even for an empty text.
std::vector<std::string> wrapAtBlanks(std::string_view line, int columns, int codePage = 0);

}  // namespace vorkal
