#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wordmill/word_splitter.h"

namespace vorkal::wordmill {

/// A word in a line and the safe name of its word page.
struct NamedWord {
  WordSpan span;
  std::string_view name;
};

/// A text line of a page with its words (none for a caption).
struct PageLine {
  std::string_view text;
  bool caption = false;
  std::vector<NamedWord> words;
};

/// A word of the page (its word form) and the safe name of its word page.
struct WordLink {
  std::string_view word;
  std::string_view name;
};

/// The copy of an input page: its lines, each with an anchor "L<number>" (from 1), every
/// word marked so that a double-click opens its word page "i_<name>.htm" (a few lines of
/// script), and at the foot a link to each of `pageWords` for browsers without script.
std::string pageCopyHtml(std::string_view pageName, const std::vector<PageLine>& lines,
                         const std::vector<WordLink>& pageWords);

/// The file name of the copy of the input page `pageName` ("f_00002" gives
/// "page_f_00002.htm").
std::string pageCopyFileName(std::string_view pageName);

}  // namespace vorkal::wordmill
