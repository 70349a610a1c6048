#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wordmill/index_pages.h"
#include "wordmill/output_sink.h"
#include "wordmill/word_splitter.h"

namespace vorkal::wordmill {

struct WordPageEntry;

/// A page read: the name of its copy, its title (the row's first cell) and its row number
/// (0 when it has none).
struct PageInfo {
  std::string copyName;
  std::string title;
  unsigned long row = 0;
};

/// How a page ranks for a word: its occurrences, those in the row's title counting more.
std::uint32_t pageScore(std::uint32_t occurrences, std::uint32_t inTitle);

/// Word pages hold at most this many pages each; more go on to further files.
inline constexpr std::size_t kEntriesPerWordPage = 100;

/// Collects the words of the pages read, one page after another, and writes their word
/// pages, their search pages and the script files of the search box. What a page adds is
/// spilled to files in `spillDirectory` when the page ends, one file for each of a fixed
/// number of word groups, so that memory holds the words and the page being read; finish()
/// takes the groups back one at a time, ranks the pages of each word and writes every file
/// once.
class WordIndex {
 public:
  WordIndex(OutputSink& sink, std::string spillDirectory, std::string adverts);
  ~WordIndex();
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;

  /// Begins the next page, whose copy is `copyName`.
  void beginPage(std::string copyName);
  /// Counts a word as written at `span` of line `lineNumber` of the page; `inTitle` when the
  /// line belongs to the row's title. Returns the safe name of the word's pages.
  std::string_view add(std::string_view written, std::uint32_t lineNumber, std::string_view line,
                       WordSpan span, bool inTitle);
  /// Ends the page begun last, with its title and row number as read.
  void endPage(std::string title, unsigned long row);

  /// Writes every word page, search page and search script. Returns the words sorted for
  /// the index (they point into this object), or nullopt when a file could not be written.
  std::optional<std::vector<IndexEntry>> finish(const std::optional<std::string>& site);

  /// The sizes of the pieces finish() reads a spill file in and writes the search postings
  /// in; small ones let the tests cross many piece boundaries.
  void setPieceSizes(std::size_t spillPiece, std::size_t scriptPiece) {
    spillPiece_ = spillPiece;
    scriptPiece_ = scriptPiece;
  }

  std::size_t distinctWords() const { return keys_.size(); }
  std::uint64_t occurrences() const { return occurrences_; }
  /// False once a file could not be written.
  bool healthy() const { return healthy_; }
  /// The first failure, empty while there was none.
  const std::string& error() const { return error_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  struct Form {
    std::uint32_t key = 0;
    std::uint64_t count = 0;
  };
  struct Key {
    std::string key;
    std::string name;
    std::string display;
    std::uint64_t occurrences = 0;
    std::uint32_t pages = 0;
    std::uint32_t lastPage = UINT32_MAX;
    std::uint32_t searchPage = 0;
    std::uint32_t wordGroup = 0;  // its shared word page, from 1; 0 for pages of its own
    std::string scriptFile;
  };
  struct Hit {
    std::uint32_t line = 0;
    std::uint16_t wordBegin = 0;
    std::uint16_t wordEnd = 0;
    std::string window;
  };
  struct PageHits {
    std::uint32_t key = 0;
    std::uint32_t count = 0;
    std::uint32_t inTitle = 0;
    std::vector<Hit> hits;
  };

  /// A word's page as a spill file holds it: its rank, and where its record is, which is
  /// read again when the word's pages are written.
  struct Posting {
    std::uint32_t key;
    std::uint32_t score;
    std::uint64_t offset;  // of the record's head
  };
  class SpillReader;

  std::uint32_t keyOf(std::string_view written);
  void spill(const PageHits& hits);
  /// Writes the word pages and the search postings of the words of one spill file.
  bool writeGroup(std::size_t group);
  /// The postings of a spill file, by word, then by rank, then by page.
  std::vector<Posting> postingsOf(SpillReader& reader) const;
  /// The word page entry of a posting, whose record is kept in `record`; adds it to the
  /// search postings too.
  WordPageEntry entryOf(SpillReader& reader, const Posting& posting, std::string& record);
  /// The word pages and search postings of one word: postings `begin` to `end` - 1.
  void writeKey(SpillReader& reader, const std::vector<Posting>& postings, std::size_t begin,
                std::size_t end);
  /// The entries of postings `begin` to `end` - 1, their records kept in `records`.
  void entriesOf(SpillReader& reader, const std::vector<Posting>& postings, std::size_t begin,
                 std::size_t end, std::vector<WordPageEntry>& entries,
                 std::deque<std::string>& records);
  /// Writes out the search postings held once they fill a piece, or all of them.
  void putScript(bool all);
  /// Where a word's entries are: its own page or its section of a shared one.
  std::string linkOf(const Key& key) const;
  void writeWordGroup();
  void chooseDisplayForms();
  /// The keys in index order; gives each its search page.
  std::vector<std::uint32_t> indexOrder();
  /// The search pages, "s_<first>.htm", of the words in index order.
  void writeSearchPages(const std::vector<std::uint32_t>& order,
                        const std::optional<std::string>& site);
  /// The search box's lists of words, one file for each two-letter beginning.
  void writeWordLists(const std::vector<std::uint32_t>& order);
  /// The search box's list of pages, in files of kPagesPerScript pages.
  void writePageLists();
  void fail(const std::string& what);

  OutputSink& sink_;
  std::string spillDirectory_;
  std::string adverts_;
  std::vector<std::FILE*> groups_;
  std::unordered_map<std::string, Form, Hash, std::equal_to<>> forms_;
  std::unordered_map<std::string_view, std::uint32_t> keyIds_;
  std::deque<Key> keys_;  // keyIds_ points into them
  std::vector<PageInfo> pages_;
  std::unordered_map<std::uint32_t, std::size_t> pageSlots_;
  std::vector<PageHits> pageHits_;
  std::string record_;
  std::uint64_t occurrences_ = 0;
  bool healthy_ = true;
  std::string error_;
  std::string script_;          // the part of the search postings file not yet written
  std::size_t scriptSize_ = 0;  // of the search postings file being written
  bool scriptBegun_ = false;    // part of it is written
  std::size_t scriptFiles_ = 0;
  std::size_t spillPiece_ = 256u << 10;
  std::size_t scriptPiece_ = 256u << 10;
  std::vector<std::string_view> searchPages_;  // the first word's name of each
  std::string wordGroup_;                      // the shared word page being filled
  std::size_t wordGroupEntries_ = 0;
  std::size_t wordGroups_ = 0;
};

}  // namespace vorkal::wordmill
