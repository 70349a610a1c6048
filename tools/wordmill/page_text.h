#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// The text lines of a page as a reader sees them, from valid UTF-8 markup: the content of
/// its first <pre> element (a line end right after the tag skipped, as browsers do), else of
/// its <body>, else the whole page. Tags, comments, scripts and styles are dropped; character
/// references (&lt;, &#1046;, &#x4e2d;, ...) are decoded, an unknown named one becomes a
/// space, and an "&" that starts none stays as it is. Lines are numbered from 1 in order.
std::vector<std::string> pageTextLines(std::string_view validHtml);

/// One piece of markup as plain text: tags dropped, references decoded, runs of white space
/// made one space, and the ends trimmed.
std::string plainTextOf(std::string_view validHtml);

/// True for the row and column captions that head every cell of a row page ("row =2  ---",
/// "col =1  name = Title"): they label the text and hold no words of it.
bool isCaptionLine(std::string_view line);

/// The column name of a column caption ("col =1  name = Title" gives "Title").
std::optional<std::string> columnNameOf(std::string_view line);

}  // namespace vorkal::wordmill
