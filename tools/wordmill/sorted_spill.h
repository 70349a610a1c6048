#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// A spill file holds one record for each page and word of its group, in page order:
/// the word's number and the length of the rest, then the page's number, its occurrences
/// of the word, those in the title, the lines shown, and the word's places.
struct SpillRecord {
  std::uint32_t key = 0;
  std::uint32_t page = 0;
  std::uint32_t score = 0;
  std::string_view body;  // from the page's number on
};

/// How a page ranks for a word: its occurrences, those in the row's title counting more.
std::uint32_t pageScore(std::uint32_t occurrences, std::uint32_t inTitle);

/// Reads a record's head and the fixed part of its body: false when `bytes` (at least
/// 8 bytes) do not hold a whole record. Sets `length` to the record's whole size.
bool readSpillRecord(std::string_view bytes, SpillRecord& record, std::size_t& length);

/// How the records of one word follow each other.
enum class SpillOrder { kByScore, kByPage };

/// The records of one spill file in the order their word pages are written: by the rank
/// of their word, then by score, highest first, then by page (or by page alone, kByPage). A file of
/// at most `budget` bytes is read and sorted whole. A larger one is cut into sorted runs of about
/// `budget` bytes, each written to a file "<runsPath><n>", which are then merged, each read a piece
/// at a time: memory holds about `budget` bytes whatever the file's size.
class SortedSpill {
 public:
  using RankOf = std::function<std::uint32_t(std::uint32_t key)>;
  /// How a page ranks for a word, from its occurrences and those in its title; without
  /// one, by pageScore().
  using ScoreOf = std::function<std::uint32_t(std::uint32_t key, std::uint32_t page,
                                              std::uint32_t occurrences, std::uint32_t inTitle)>;

  SortedSpill(std::FILE* file, std::uint64_t size, std::string runsPath, std::size_t budget,
              RankOf rankOf, ScoreOf scoreOf = {}, SpillOrder order = SpillOrder::kByScore);
  ~SortedSpill();
  SortedSpill(const SortedSpill&) = delete;
  SortedSpill& operator=(const SortedSpill&) = delete;

  /// The next record, valid until the next call; nullptr after the last or on a failure.
  const SpillRecord* next();
  /// True once the file or a run could not be read or written.
  bool failed() const { return failed_; }

 private:
  class Run;
  struct Sortable {
    std::uint32_t rank;
    std::uint32_t lowScore;  // ~score: the highest score sorts first
    std::uint32_t page;
    std::uint32_t offset;
    bool operator<(const Sortable& other) const;
  };

  /// Its place in the order.
  Sortable sortableOf(const SpillRecord& record, std::uint32_t offset) const;
  /// Sets the score of a record just read.
  void rescore(SpillRecord& record) const;
  /// Reads records from the file into `bytes_` up to about `budget` bytes; false at the end.
  bool readChunk();
  /// Sorts the records in `bytes_` into `order_`.
  void sortChunk();
  void writeRun();
  const SpillRecord* nextMerged();

  std::FILE* file_;
  std::uint64_t left_;
  std::string runsPath_;
  std::size_t budget_;
  RankOf rankOf_;
  ScoreOf scoreOf_;
  SpillOrder recordOrder_;
  bool failed_ = false;
  std::string bytes_;  // whole records, read from the file
  std::string carry_;  // the start of a record the chunk's read cut
  std::vector<Sortable> order_;
  std::size_t served_ = 0;
  std::vector<std::unique_ptr<Run>> runs_;
  std::vector<std::string> runFiles_;
  std::vector<Run*> heap_;  // the runs still to serve, the one that sorts first on top
  Run* servedRun_ = nullptr;
  bool merging_ = false;
  SpillRecord current_;
};

}  // namespace vorkal::wordmill
