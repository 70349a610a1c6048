#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// The copy of an input page, written a line at a time. Every kLinesPerTarget-th line from
/// the first is a target "L<number>" that links lead to (a link to another line leads to the
/// target before it); the search box's links name the words, which the page's script finds
/// and marks. The shared search script also makes a double-click on a word open its line on
/// the word pages; without scripts the index and its letter pages lead to the words.
inline constexpr std::size_t kLinesPerTarget = 8;
/// The target a link to line `line` (from 1) leads to.
std::size_t lineTargetOf(std::size_t line);
std::string pageCopyStart(std::string_view pageName, std::string_view title, unsigned long row);
void appendPageCopyLine(std::string& out, std::size_t number, std::string_view line, bool caption);
std::string pageCopyEnd();

/// The stylesheet every page of the index shares, "style.css".
std::string_view sharedStyle();

/// The file name of the copy of the input page `pageName` ("f_00002" gives
/// "page_f_00002.htm"); a name too long for a file system is cut and ends in a hash of
/// the whole.
std::string pageCopyFileName(std::string_view pageName);

}  // namespace vorkal::wordmill
