#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wordmill/word_splitter.h"

namespace vorkal::wordmill {

/// A word of the page as written there, and the safe name of its word page.
struct WordLink {
  std::string word;
  std::string name;
};

/// The copy of an input page, written a line at a time: every line a target "L<number>"
/// (from 1) that is marked when a link jumps to it, a few lines of script by which a
/// double-click on a word opens its word page "i_<name>.htm", and at the foot a link to
/// each of the page's words for browsers without script.
std::string pageCopyStart(std::string_view pageName, std::string_view title, unsigned long row);
void appendPageCopyLine(std::string& out, std::size_t number, std::string_view line, bool caption);
std::string pageCopyEnd(const std::vector<WordLink>& pageWords);

/// The file name of the copy of the input page `pageName` ("f_00002" gives
/// "page_f_00002.htm"); a name too long for a file system is cut and ends in a hash of
/// the whole.
std::string pageCopyFileName(std::string_view pageName);

}  // namespace vorkal::wordmill
