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

/// "i_<name>.htm", a word page of its own (the index's words link to sections of shared
/// ones).
std::string wordPageFileName(std::string_view name);

/// Words share word pages, "i_-<number>.htm", in index order: a line a word, named by its
/// safe name, whose link leads to the page where the word ranks best (to the line target
/// before the word's first line there), with its counts. The start of such a page, and one
/// word's line.
std::string wordGroupFileName(std::size_t number);
std::string wordGroupStart(std::size_t number, std::string_view adverts);
void appendWordLine(std::string& out, std::string_view word, std::string_view name,
                    std::uint32_t pages, std::uint64_t occurrences, const WordPageEntry& best);

/// The page that searches the web for a word, on `site` when there is one: a form that
/// the word pages link to.
inline constexpr std::string_view kWebSearchPage = "s_web.htm";
std::string webSearchPage(std::string_view adverts, const std::optional<std::string>& site);

/// A web-search address for `word` limited to `site` (not limited without one).
std::string searchAddress(std::string_view word, const std::optional<std::string>& site);

}  // namespace vorkal::wordmill
