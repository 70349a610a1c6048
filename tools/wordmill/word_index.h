#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wordmill/index_pages.h"
#include "wordmill/output_sink.h"
#include "wordmill/text_pool.h"
#include "wordmill/text_table.h"
#include "wordmill/word_pages.h"
#include "wordmill/word_splitter.h"
#include "wordmill/word_stems.h"

namespace vorkal::wordmill {
struct SpillRecord;
class SortedSpill;

/// A page read: the name of its copy, its title (the row's first cell) and its row number
/// (0 when it has none).
struct PageInfo {
  std::string_view copyName;
  std::string_view title;
  unsigned long row = 0;
  /// Its length in word places, which ranking weighs against the average.
  std::uint32_t length = 0;
};

/// A word's place given to add(): the next after the last one given.
inline constexpr std::uint32_t kNextPlace = UINT32_MAX;
/// The places of a word in one page kept for phrase matching: beyond them a phrase is
/// looked for only among the first ones.
inline constexpr std::uint32_t kPlacesKept = 1000;

/// Word pages hold at most this many pages each; more go on to further files.
inline constexpr std::size_t kEntriesPerWordPage = 100;

/// Collects the words of the pages read, one page after another, and writes their word
/// pages, their search pages and the script files of the search box. What a page adds is
/// spilled to files in `spillDirectory` when the page ends, one file for each of a fixed
/// number of word groups, so that memory holds the words and the page being read; finish()
/// takes the groups back one at a time, ranks the pages of each word and writes every file
/// once. Every text it keeps (words, spellings, names, titles) lives in one pool, and the
/// words are found through open-addressed tables of numbers: a word costs tens of bytes.
class WordIndex {
 public:
  WordIndex(OutputSink& sink, std::string spillDirectory, std::string adverts);
  ~WordIndex();
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;

  /// Begins the next page, whose copy is `copyName`.
  void beginPage(std::string_view copyName);
  /// Counts a word as written at `span` of line `lineNumber` of the page; `inTitle` when the
  /// line belongs to the row's title. `place` is the word's place in the page's run of
  /// words (a phrase is a run of places); parts of one written word may share a place.
  /// Returns the safe name of the word's pages.
  std::string_view add(std::string_view written, std::uint32_t lineNumber, std::string_view line,
                       WordSpan span, bool inTitle, std::uint32_t place = kNextPlace);
  /// Ends the page begun last, with its title and row number as read.
  void endPage(std::string_view title, unsigned long row);

  /// Writes every word page, search page and search script. False when a file could not be
  /// written.
  bool finish(const std::optional<std::string>& site);
  /// After finish(), word `rank` (from 0 to distinctWords() - 1) in index order.
  IndexEntry indexEntry(std::size_t rank) const;

  /// The bytes of a spill file finish() sorts in memory (a larger one is sorted in runs)
  /// and the size of the pieces it writes the search postings in; small ones let the tests
  /// cross many boundaries.
  void setPieceSizes(std::size_t sortBudget, std::size_t scriptPiece) {
    sortBudget_ = sortBudget;
    scriptPiece_ = scriptPiece;
  }

  std::size_t distinctWords() const { return keys_.size(); }
  std::uint64_t occurrences() const { return occurrences_; }
  /// False once a file could not be written.
  bool healthy() const { return healthy_; }
  /// The first failure, empty while there was none.
  const std::string& error() const { return error_; }

 private:
  /// A spelling of a word, as written in the pages.
  struct Form {
    std::string_view written;
    std::uint32_t key = 0;
    std::uint64_t count = 0;
  };
  /// A word as matched: its folded key, the safe name of its pages, its commonest spelling.
  struct Key {
    std::string_view key;
    std::string_view name;
    std::string_view display;
    std::uint64_t occurrences = 0;
    std::uint32_t pages = 0;
    std::uint32_t lastPage = UINT32_MAX;
    std::uint32_t rank = 0;  // in index order
    std::uint32_t searchPage = 0;
    std::uint32_t wordGroup = 0;   // its shared word page, from 1; 0 for pages of its own
    std::uint32_t scriptFile = 0;  // "search/p<n>.js" holds its postings
    std::uint32_t pageSlot = 0;    // its place in pageHits_ while lastPage is read
    std::uint16_t languages = 0;   // whose stems are taken, one bit each
  };
  /// What the page being read holds of one word: its occurrences, those in the title, and
  /// the first line that holds it, of which a piece is kept in windows_.
  struct PageHits {
    std::uint32_t key = 0;
    std::uint32_t count = 0;
    std::uint32_t inTitle = 0;
    std::uint32_t line = 0;
    std::uint16_t wordBegin = 0;
    std::uint16_t wordEnd = 0;
    std::size_t windowStart = 0;
    std::size_t windowLength = 0;
    std::uint32_t firstPlace = UINT32_MAX;  // in places_, chained
    std::uint32_t lastPlace = UINT32_MAX;
    std::uint32_t placesKept = 0;
  };
  /// One place of a word in the page being read, and the index of its next in places_.
  struct PlaceLink {
    std::uint32_t place;
    std::uint32_t next;
  };

  std::uint32_t keyOf(std::string_view written);
  void keepPlace(PageHits& hits, std::uint32_t place);
  /// How a page ranks for a word: BM25 over the page's length, title words weighing more.
  std::uint32_t scoreOf(std::uint32_t key, std::uint32_t page, std::uint32_t occurrences,
                        std::uint32_t inTitle) const;
  void spill(const PageHits& hits);
  /// Joins the words of the page being read to their stems in English and in the page's
  /// language.
  void stemPage();
  void addStem(std::uint32_t key, Language language);
  /// Writes the word pages and the search postings of the words of one spill file.
  bool writeGroup(std::size_t group);
  /// Reads into `entry` the word page entry of a record's body, which ranks `score`; adds it
  /// to the search postings too.
  void readEntry(std::string_view body, std::uint32_t score, WordPageEntry& entry);
  /// The word pages and search postings of one word, whose first record is `first`; the
  /// rest of its records come next from `sorted`.
  void writeKey(SortedSpill& sorted, const SpillRecord& first);
  /// The entries of `count` records of a word, `first` and those after it; they point into
  /// batch_.
  void entriesOf(SortedSpill& sorted, const SpillRecord& first, std::size_t count,
                 std::vector<WordPageEntry>& entries);
  /// Writes out the search postings held once they fill a piece, or all of them.
  void putScript(bool all);
  /// Where a word's entries are: its own page or its section of a shared one.
  std::string linkOf(const Key& key) const;
  void writeWordGroup();
  void chooseDisplayForms();
  /// Puts the keys in index order; gives each its rank and search page.
  void orderKeys();
  /// The search pages, "s_<first>.htm", of the words in index order.
  void writeSearchPages(const std::optional<std::string>& site);
  /// The search box's lists of words, one file for each two-letter beginning.
  void writeWordLists();
  /// The search box's list of pages, in files of kPagesPerScript pages.
  void writePageLists();
  void fail(const std::string& what);
  /// The spill file of a group of words.
  std::string spillPath(std::size_t group) const;

  OutputSink& sink_;
  std::string spillDirectory_;
  std::string adverts_;
  std::vector<std::FILE*> groups_;
  std::vector<std::uint64_t> groupSizes_;
  TextPool texts_;  // every text kept below points into it
  std::deque<Form> forms_;
  TextTable formTable_;
  std::deque<Key> keys_;
  TextTable keyTable_;
  std::vector<std::uint32_t> order_;  // the keys in index order
  std::deque<PageInfo> pages_;
  std::vector<PageHits> pageHits_;  // of the page being read
  std::string windows_;             // their lines' pieces
  std::vector<PlaceLink> places_;   // their places
  std::uint32_t nextPlace_ = 0;     // of the page being read
  double averageLength_ = 1;        // of the pages, once all are read
  std::string record_;
  Stemmers stemmers_;
  /// The stems of a key other than itself, joined by spaces; most keys have none.
  std::unordered_map<std::uint32_t, std::string_view> stems_;
  /// The records of the entries being written: their bodies end to end, and where each is.
  struct BatchRecord {
    std::size_t start;
    std::size_t length;
    std::uint32_t score;
  };
  std::string batch_;
  std::vector<BatchRecord> batchRecords_;
  std::vector<WordPageEntry> entries_;  // kept, so that their lines' lists keep their room
  std::uint64_t occurrences_ = 0;
  bool healthy_ = true;
  std::string error_;
  std::string script_;          // the part of the search postings file not yet written
  std::size_t scriptSize_ = 0;  // of the search postings file being written
  bool scriptBegun_ = false;    // part of it is written
  std::size_t scriptFiles_ = 0;
  std::size_t sortBudget_ = 4u << 20;
  std::size_t scriptPiece_ = 256u << 10;
  std::vector<std::string_view> searchPages_;  // the first word's name of each
  std::string wordGroup_;                      // the shared word page being filled
  std::size_t wordGroupEntries_ = 0;
  std::size_t wordGroups_ = 0;
};

}  // namespace vorkal::wordmill
