#pragma once

#include <string>
#include <string_view>

namespace vorkal::wordmill {

/// The copy of an input page, written a line at a time. A line that links lead to (the
/// first that holds a word in the page) is a target "L<number>" (from 1) that the shared
/// "style.css" marks when a link jumps to it; the others are text alone. The shared search
/// script makes a double-click on a word open its word page; without scripts the index
/// and its letter pages lead to the words.
std::string pageCopyStart(std::string_view pageName, std::string_view title, unsigned long row);
void appendPageCopyLine(std::string& out, std::size_t number, std::string_view line, bool caption,
                        bool target);
std::string pageCopyEnd();

/// The stylesheet every page of the index shares, "style.css".
std::string_view sharedStyle();

/// The file name of the copy of the input page `pageName` ("f_00002" gives
/// "page_f_00002.htm"); a name too long for a file system is cut and ends in a hash of
/// the whole.
std::string pageCopyFileName(std::string_view pageName);

}  // namespace vorkal::wordmill
