#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wordmill/output_sink.h"

namespace vorkal::wordmill {

/// A word of the index: as it is written most often, the safe name of its page, how often
/// it occurs, its key (matchKey) and the number of pages that hold it.
struct IndexEntry {
  std::string_view word;
  std::string_view name;
  std::uint64_t occurrences = 0;
  std::string_view key;
  std::uint32_t pages = 0;
  /// Its word page, when not "i_<name>.htm".
  std::string link;
  /// The number of its shared word page, 0 for none: a letter page lists the word pages.
  std::uint32_t wordPage = 0;
};

/// Word `rank` of the index, in index order.
using IndexWordAt = std::function<IndexEntry(std::size_t rank)>;

/// Beyond this many words the index is split into one page per first letter.
inline constexpr std::size_t kWordsOnOneIndexPage = 4000;

/// Writes the index of the `words` words that `wordAt` gives, sorted by key: "index.htm"
/// with the search box (shown when scripts run) and every word with its count; above
/// `wordsOnOnePage` words, "index.htm" links one "index_<letter>.htm" per first character
/// of the keys instead, so that "čaša" stands under "c". A letter page lists each word with
/// its count, or, for words on shared word pages, those pages by their first and last
/// words: the word pages list the words. With no pages read, "index.htm"
/// says so. Also the search box's script, "search/search.js". Each page is written as it
/// is made. False when a file could not be written.
bool writeIndexPages(OutputSink& sink, std::size_t words, const IndexWordAt& wordAt,
                     std::size_t pagesRead, std::string_view adverts,
                     std::size_t wordsOnOnePage = kWordsOnOneIndexPage);

}  // namespace vorkal::wordmill
