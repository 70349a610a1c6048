#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wordmill/index_pages.h"
#include "wordmill/output_sink.h"
#include "wordmill/page_copy.h"
#include "wordmill/word_splitter.h"

namespace vorkal::wordmill {

/// Where a word occurs: page number (in reading order) and name, line number and text,
/// the column the line belongs to, and the word's place in the line.
struct Occurrence {
  std::uint32_t page = 0;
  std::string_view pageName;
  std::uint32_t lineNumber = 0;
  std::string_view column;
  std::string_view line;
  WordSpan span;
};

/// Collects the words of the pages read and writes their word pages. Memory grows with the
/// number of distinct words: the places of a word are kept as finished page text, and the
/// largest of those are added to their files whenever together they pass `pendingLimit`.
class WordIndex {
 public:
  WordIndex(OutputSink& sink, std::string adverts, std::size_t pendingLimit = 16u << 20);

  /// Counts one occurrence of the word form `word`; pages must come in order. Returns the
  /// word form and the safe name of its word page, both kept by this object.
  WordLink add(std::string_view word, const Occurrence& where);

  /// Writes the rest of every word page and every search page. Returns the words sorted by
  /// word form for the index (they point into this object), or nullopt when a file could
  /// not be written.
  std::optional<std::vector<IndexEntry>> finish(const std::optional<std::string>& site);

  std::size_t distinctWords() const { return words_.size(); }
  std::uint64_t occurrences() const { return occurrences_; }
  /// False once a file could not be written.
  bool healthy() const { return healthy_; }

 private:
  struct WordState {
    std::string name;
    std::string pending;
    std::uint64_t occurrences = 0;
    std::uint32_t lines = 0;
    std::uint32_t pages = 0;
    std::uint32_t lastPage = 0;
    std::uint32_t lastLine = 0;
    bool begun = false;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Words = std::unordered_map<std::string, WordState, Hash, std::equal_to<>>;

  void flushLargest();
  void flush(const std::string& word, WordState& state);

  OutputSink& sink_;
  std::string adverts_;
  std::size_t pendingLimit_;
  std::size_t pendingBytes_ = 0;
  std::uint64_t occurrences_ = 0;
  bool healthy_ = true;
  Words words_;
};

}  // namespace vorkal::wordmill
