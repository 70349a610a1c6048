/*
 * Sorts the records of a spill file within a memory budget, in memory when they fit and otherwise
 * by an external merge sort. The constructor does all the splitting: readChunk() fills bytes_,
 * sortChunk() orders offsets into it and writeRun() saves each sorted chunk, after which the runs
 * are opened for reading. next() then hands out one record at a time, straight from order_ or,
 * when there are runs, through the heap of nextMerged(). Once failed_ is set it stays set and
 * next() gives nullptr, so a caller must ask failed() to tell the end from an error.
 */
#include "wordmill/sorted_spill.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "platform/files.h"

namespace vorkal::wordmill {

namespace {

constexpr std::uint32_t kTitleWeight = 4;
constexpr std::size_t kHeadSize = 8;
// The fixed part of a body: page, occurrences, in the title, lines shown.
constexpr std::size_t kFixedBodySize = 16;
constexpr std::size_t kSmallestPiece = 64u << 10;
// Many runs share the budget; each still reads at least this much at a time.
constexpr std::size_t kSmallestRunPiece = 4u << 10;

// Copying the bytes lets a number start at any alignment. They are taken in the machine's own byte
// order, and the caller must have checked that four bytes follow `at`.
std::uint32_t numberAt(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

}  // namespace

// The occurrences already count those in the title, so each of these adds three more: 5
// occurrences, 2 of them in the title, give 5 + 3 * 2 = 11.
std::uint32_t pageScore(std::uint32_t occurrences, std::uint32_t inTitle) {
  return occurrences + (kTitleWeight - 1) * inTitle;
}

bool readSpillRecord(std::string_view bytes, SpillRecord& record, std::size_t& length) {
  if (bytes.size() < kHeadSize) return false;
  const std::uint32_t bodySize = numberAt(bytes, 4);
  length = kHeadSize + static_cast<std::size_t>(bodySize);
  if (bytes.size() < length) return false;
  record.key = numberAt(bytes, 0);
  record.body = bytes.substr(kHeadSize, bodySize);
  // A body too short for the fixed numbers is still a whole record, so reading goes on behind it
  // instead of asking for more bytes.
  if (bodySize < kFixedBodySize) {
    record.page = 0;
    record.score = 0;
    return true;
  }
  record.page = numberAt(record.body, 0);
  record.score = pageScore(numberAt(record.body, 4), numberAt(record.body, 8));
  return true;
}

bool SortedSpill::Sortable::operator<(const Sortable& other) const {
  return std::tie(rank, lowScore, page) < std::tie(other.rank, other.lowScore, other.page);
}

/// A sorted run, read back a piece at a time.
class SortedSpill::Run {
 public:
  Run(std::FILE* file, std::size_t piece) : file_(file), piece_(piece) {}
  ~Run() { std::fclose(file_); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  /// Moves to the next record; false at the end of the run or when it cannot be read.
  bool advance(const SortedSpill& spill) {
    // Steps past the record served last. Its body is a view into bytes_, so a run may be advanced
    // only when the caller is done with that record.
    start_ += length_;
    length_ = 0;
    std::size_t length = 0;
    // fill() can move bytes_, so the record is parsed afresh after each piece; one longer than a
    // piece takes several rounds.
    while (!readSpillRecord(std::string_view(bytes_).substr(start_), record_, length)) {
      if (!fill()) return false;
    }
    length_ = length;
    spill.rescore(record_);
    sortable_ = spill.sortableOf(record_, 0);
    return true;
  }
  const SpillRecord& record() const { return record_; }
  const Sortable& sortable() const { return sortable_; }
  bool failed() const { return failed_; }

 private:
  bool fill() {
    bytes_.erase(0, start_);
    start_ = 0;
    const std::size_t held = bytes_.size();
    bytes_.resize(held + piece_);
    const std::size_t read = std::fread(bytes_.data() + held, 1, piece_, file_);
    bytes_.resize(held + read);
    // Running out of bytes is a proper end only when none are held; a remainder means the run
    // stops inside a record.
    if (read == 0) failed_ = held != 0 || std::ferror(file_) != 0;
    return read > 0;
  }

  std::FILE* file_;
  std::size_t piece_;
  std::string bytes_;
  std::size_t start_ = 0;
  std::size_t length_ = 0;
  SpillRecord record_;
  Sortable sortable_{};
  bool failed_ = false;
};

SortedSpill::SortedSpill(std::FILE* file, std::uint64_t size, std::string runsPath,
                         std::size_t budget, RankOf rankOf, ScoreOf scoreOf, SpillOrder order)
    : file_(file),
      left_(size),
      runsPath_(std::move(runsPath)),
      budget_(std::max<std::size_t>(budget, kHeadSize)),
      rankOf_(std::move(rankOf)),
      scoreOf_(std::move(scoreOf)),
      recordOrder_(order) {
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    failed_ = true;
    return;
  }
  readChunk();
  sortChunk();
  if (left_ == 0 && carry_.empty()) return;  // it fitted: served from memory
  while (!failed_) {
    writeRun();
    if (!readChunk()) break;
    sortChunk();
  }
  // The chunk's memory is given back before the runs take theirs, so the two do not add up.
  std::string().swap(bytes_);
  std::vector<Sortable>().swap(order_);
  // With a budget of 1 MiB, 4 runs read 256 KiB at a time; 1000 runs would get 1048 bytes each and
  // are raised to 4096.
  const std::size_t piece =
      std::max(kSmallestRunPiece, budget_ / std::max<std::size_t>(1, runFiles_.size()));
  for (const std::string& path : runFiles_) {
    std::FILE* run = openFile(path, "rb");
    if (!run) {
      failed_ = true;
      return;
    }
    runs_.push_back(std::make_unique<Run>(run, piece));
  }
}

SortedSpill::Sortable SortedSpill::sortableOf(const SpillRecord& record,
                                              std::uint32_t offset) const {
  // Inverting the score turns highest first into an ascending sort: 11 becomes 4294967284 and
  // sorts before 3, which becomes 4294967292. By page, the constant 0 takes the score out of the
  // comparison.
  const std::uint32_t lowScore = recordOrder_ == SpillOrder::kByScore ? ~record.score : 0;
  return {rankOf_(record.key), lowScore, record.page, offset};
}

void SortedSpill::rescore(SpillRecord& record) const {
  // Runs do not store scores, so each reading computes them again. scoreOf_ must answer the same
  // each time, or the merge would meet runs that are not in its order.
  if (!scoreOf_ || record.body.size() < kFixedBodySize) return;
  record.score =
      scoreOf_(record.key, record.page, numberAt(record.body, 4), numberAt(record.body, 8));
}

SortedSpill::~SortedSpill() {
  // Closes the runs before their files are removed, since some systems refuse to remove an open
  // file.
  runs_.clear();
  for (const std::string& path : runFiles_) removeFile(path);
}

bool SortedSpill::readChunk() {
  bytes_.assign(carry_);
  carry_.clear();
  order_.clear();
  std::size_t parsed = 0;  // whole records end here
  while (true) {
    SpillRecord record;
    std::size_t length = 0;
    while (readSpillRecord(std::string_view(bytes_).substr(parsed), record, length)) {
      rescore(record);
      order_.push_back(sortableOf(record, static_cast<std::uint32_t>(parsed)));
      parsed += length;
    }
    // The budget ends a chunk only once it holds a whole record; a record larger than the budget
    // keeps the chunk growing until it is complete.
    if (left_ == 0 || (parsed > 0 && bytes_.size() >= budget_)) break;
    const std::size_t room = budget_ > bytes_.size() ? budget_ - bytes_.size() : 0;
    const auto want =
        static_cast<std::size_t>(std::min<std::uint64_t>(left_, std::max(kSmallestPiece, room)));
    const std::size_t held = bytes_.size();
    bytes_.resize(held + want);
    if (std::fread(bytes_.data() + held, 1, want, file_) != want) {
      failed_ = true;
      break;
    }
    left_ -= want;
  }
  // The cut record's first bytes open the next chunk, where the rest of it is read in behind them.
  carry_.assign(bytes_, parsed);
  bytes_.resize(parsed);
  // A record cut at the end of the file was never wholly written.
  if (left_ == 0 && !carry_.empty()) failed_ = true;
  return !order_.empty() && !failed_;
}

void SortedSpill::sortChunk() {
  std::sort(order_.begin(), order_.end());
  served_ = 0;
}

void SortedSpill::writeRun() {
  const std::string path = runsPath_ + std::to_string(runFiles_.size());
  std::FILE* run = openWorkFile(path, "wb");
  if (!run) {
    failed_ = true;
    return;
  }
  // Noted only once the file is open, so the destructor removes just the files created here.
  runFiles_.push_back(path);
  for (const Sortable& item : order_) {
    const std::size_t length = kHeadSize + numberAt(bytes_, item.offset + 4);
    if (std::fwrite(bytes_.data() + item.offset, 1, length, run) != length) failed_ = true;
  }
  if (std::fclose(run) != 0) failed_ = true;
}

const SpillRecord* SortedSpill::next() {
  if (failed_) return nullptr;
  if (!runs_.empty()) return nextMerged();
  if (served_ >= order_.size()) return nullptr;
  std::size_t length = 0;
  readSpillRecord(std::string_view(bytes_).substr(order_[served_++].offset), current_, length);
  rescore(current_);
  return &current_;
}

const SpillRecord* SortedSpill::nextMerged() {
  // The run whose record sorts first stands on top of the heap.
  const auto later = [](const Run* a, const Run* b) { return b->sortable() < a->sortable(); };
  std::vector<Run*> pending;
  // The first call advances every run to its first record. Later calls advance just the run served
  // last, as the others still wait in the heap with their records; a run that has ended is not put
  // back.
  if (!merging_) {
    merging_ = true;
    for (const auto& run : runs_) pending.push_back(run.get());
  } else if (servedRun_) {
    pending.push_back(servedRun_);
  }
  for (Run* run : pending) {
    if (run->advance(*this)) {
      heap_.push_back(run);
      std::push_heap(heap_.begin(), heap_.end(), later);
    } else if (run->failed()) {
      failed_ = true;
    }
  }
  servedRun_ = nullptr;
  if (failed_ || heap_.empty()) return nullptr;
  std::pop_heap(heap_.begin(), heap_.end(), later);
  servedRun_ = heap_.back();
  heap_.pop_back();
  current_ = servedRun_->record();
  return &current_;
}

}  // namespace vorkal::wordmill
