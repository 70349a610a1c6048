#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wordmill/word_splitter.h"

namespace vorkal::wordmill {

/// One line a word stands in: its number in the page and a piece of it around the word.
struct HitLine {
  std::uint32_t line = 0;
  std::string_view window;
  WordSpan word;
};

/// One page of a word page: the page's copy, title and row, how it ranks, its lines.
struct WordPageEntry {
  std::string_view copyName;
  std::string_view title;
  unsigned long row = 0;
  std::uint32_t occurrences = 0;
  std::vector<HitLine> hits;
};

/// The part of `line` shown around the word at `word`: up to 30 characters each side, cut
/// where characters begin; `word` is moved to stand in the piece.
std::string_view windowAround(std::string_view line, WordSpan& word);

/// "i_<name>.htm" for the first part of a word page, "i_<name>_p2.htm" for the second, ...
std::string wordPageFileName(std::string_view name, std::size_t part = 0);
/// "s_<first>.htm", the search page of the words from the one named `first` on.
std::string searchPageFileName(std::string_view first);

/// Part `part` (from 0) of `parts` of the word page of `word`: its entries, ranked, with
/// links to the parts before and after and to `searchLink`, its place on a search page;
/// `first` is the rank of the first entry (from 1).
std::string wordPageHtml(std::string_view word, std::string_view name, std::string_view searchLink,
                         std::string_view adverts, std::size_t part, std::size_t parts,
                         std::size_t first, std::uint32_t pages, std::uint64_t occurrences,
                         const std::vector<WordPageEntry>& entries);

/// Words in few pages share word pages: "i_-<number>.htm", each word in a section named
/// by its safe name, together at most kEntriesPerWordPage entries a file. The start of
/// such a page, and one word's section.
std::string wordGroupFileName(std::size_t number);
std::string wordGroupStart(std::size_t number, std::string_view adverts);
void appendWordSection(std::string& out, std::string_view word, std::string_view name,
                       std::string_view searchLink, std::uint32_t pages, std::uint64_t occurrences,
                       const std::vector<WordPageEntry>& entries);

/// A web-search address for `word` limited to `site` (not limited without one).
std::string searchAddress(std::string_view word, const std::optional<std::string>& site);

/// A search page holds the links that search the web for a run of words in index order,
/// each in a section "<name>" that its word page links to: the start, one section a word,
/// the end.
std::string searchPageStart(std::string_view first, std::string_view adverts);
void appendSearchSection(std::string& out, std::string_view word, std::string_view name,
                         std::string_view wordLink, const std::optional<std::string>& site);
std::string searchPageEnd();

}  // namespace vorkal::wordmill
