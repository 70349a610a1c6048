#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wordmill/word_splitter.h"

namespace vorkal::wordmill {

/// What a word page says at its foot.
struct WordTotals {
  std::uint64_t occurrences = 0;
  std::uint64_t lines = 0;
  std::uint64_t pages = 0;
};

/// "i_<name>.htm" and "s_<name>.htm".
std::string wordPageFileName(std::string_view name);
std::string searchPageFileName(std::string_view name);

/// The head of a word page, up to its list of places; `adverts` is an advertBlock.
std::string wordPageStart(std::string_view word, std::string_view name, std::string_view adverts);

/// One place of a word page: a link to line `lineNumber` of the copy of `pageName`, the
/// column the line belongs to (when known), and a short piece of the line around the word.
std::string wordPageEntry(std::string_view pageName, std::size_t lineNumber,
                          std::string_view column, std::string_view line, WordSpan word);

/// The foot of a word page.
std::string wordPageEnd(const WordTotals& totals);

/// A web-search address for `word` limited to `site` (not limited without one).
std::string searchAddress(std::string_view word, const std::optional<std::string>& site);

/// The search page of a word: a link that searches the web for it on the site.
std::string searchPageHtml(std::string_view word, std::string_view name,
                           const std::optional<std::string>& site, std::string_view adverts);

}  // namespace vorkal::wordmill
