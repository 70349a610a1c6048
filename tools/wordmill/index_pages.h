#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// A word of the index: its word form, the safe name of its page, how often it occurs.
struct IndexEntry {
  std::string_view word;
  std::string_view name;
  std::uint64_t occurrences = 0;
};

/// A page to write: file name and content.
struct IndexFile {
  std::string name;
  std::string content;
};

/// Beyond this many words the index is split into one page per first letter.
inline constexpr std::size_t kWordsOnOneIndexPage = 4000;

/// The index of all words, `words` sorted by word form: "index.htm" listing every word with
/// its count; above `wordsOnOnePage` words, "index.htm" links one "index_<letter>.htm" per
/// first character instead. With no pages read, "index.htm" says so.
std::vector<IndexFile> indexPages(const std::vector<IndexEntry>& words, std::size_t pagesRead,
                                  std::string_view adverts,
                                  std::size_t wordsOnOnePage = kWordsOnOneIndexPage);

}  // namespace vorkal::wordmill
