#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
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
  /// and the size of the search box's postings files; small ones let the tests cross many
  /// boundaries.
  void setPieceSizes(std::size_t sortBudget, std::size_t shardSize) {
    sortBudget_ = sortBudget;
    shardSize_ = shardSize;
  }

  std::size_t distinctWords() const { return keys_.size(); }
  /// A page of more different words than this goes to the spill files in parts; small
  /// numbers let the tests cross many parts.
  void setPageWordsHeld(std::size_t words) { pageWordsHeld_ = words; }
  /// At most this many different words are indexed: beyond them, new words are left out
  /// (and counted), so that memory and the output stay bounded.
  void setMostWords(std::size_t words) { mostWords_ = words; }
  /// The bytes the words may add to the output, about; beyond them, new words are left out.
  void setOutputRoom(std::size_t bytes) { outputRoom_ = bytes; }
  /// The occurrences of words left out.
  std::uint64_t wordsLeftOut() const { return wordsLeftOut_; }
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
    std::uint32_t rank = 0;        // in index order
    std::uint32_t wordGroup = 0;   // its shared word page, from 1
    std::uint32_t scriptFile = 0;  // "search/p<n>.js" holds its postings
    std::uint32_t pageSlot = 0;    // its place in pageHits_ while lastPage is read, or kSpilled
    std::uint32_t records = 0;     // in the spill files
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

  /// The word of a spelling, kept when new; TextTable::kAbsent for a new word beyond the
  /// words there is room for.
  std::uint32_t keyOf(std::string_view written);
  /// Begins what the page being read holds of a word, at its line.
  void openHits(std::uint32_t id, std::uint32_t lineNumber, std::string_view line, WordSpan span);
  /// Spills what the page being read holds so far.
  void flushPage();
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
  /// A page of a word's postings as read from a spill record.
  struct Posting {
    std::uint32_t page = 0;
    std::uint32_t score = 0;
    std::uint32_t occurrences = 0;
    std::uint32_t inTitle = 0;
    std::uint32_t line = 0;
    WordSpan word;
    std::string window;
    std::vector<std::uint32_t> places;
  };
  /// One of the best pages of the word being written, with the line it shows.
  struct BestPage {
    std::uint32_t score;
    std::uint32_t page;
    std::uint32_t occurrences;
    std::uint32_t line;
    WordSpan word;
    std::string window;
  };
  /// Reads the body of a spill record; false when it is cut short.
  static bool readPosting(std::string_view body, Posting& posting);
  /// Adds merged_, ranked, to the postings of `word` being written, with at most
  /// `placesKept` places.
  void putPosting(std::uint32_t word, std::size_t placesKept, std::uint32_t& previousPage);
  /// Keeps `posting` among best_ when it ranks high enough.
  void keepBest(const Posting& posting);
  /// The search postings and the word page section of one word, whose first record is
  /// `first`; the rest of its records come next from `sorted`, in page order.
  void writeKey(SortedSpill& sorted, const SpillRecord& first);
  /// The word's line on a shared word page, leading to its best page.
  void writeSection(Key& key);
  /// Writes out the postings files gathered.
  void putShard();
  /// Where a word's entries are: its section of a shared word page.
  std::string linkOf(const Key& key) const;
  void writeWordGroup();
  void chooseDisplayForms();
  /// Puts the keys in index order; gives each its rank.
  void orderKeys();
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
  std::unique_ptr<char[]> groupBuffers_;  ///< the groups' stream buffers, which outlive them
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
  Posting posting_;             // being read
  Posting merged_;              // the page's records read so far
  std::vector<BestPage> best_;  // of the word being written
  std::string coded_;           // its postings
  WordPageEntry entry_;         // kept, so that its lines' list keeps its room
  std::uint64_t occurrences_ = 0;
  std::uint64_t wordsLeftOut_ = 0;
  std::size_t mostWords_ = SIZE_MAX / 4;
  std::size_t outputRoom_ = SIZE_MAX;
  std::size_t pageWordsHeld_ = std::size_t{1} << 16;
  static constexpr std::uint32_t kSpilled = UINT32_MAX;
  bool healthy_ = true;
  std::string error_;
  std::string shard_;  // the postings file being gathered
  std::size_t shards_ = 0;
  std::size_t sortBudget_ = 4u << 20;
  // The search box loads the postings of a word from a file of the words around it, of
  // about this size (a word of many pages has a file of its own).
  std::size_t shardSize_ = 24u << 10;
  std::optional<std::string> site_;  // that web searches are limited to
  std::string wordGroup_;            // the shared word page being filled
  std::size_t wordGroups_ = 0;
};

}  // namespace vorkal::wordmill
