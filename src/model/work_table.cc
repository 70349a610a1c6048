#include "model/work_table.h"

#include <algorithm>
#include <atomic>

#include "platform/files.h"

namespace vorkal {

const std::string WorkTable::kFile = "wrk_01.txt";
const std::string WorkTable::kNextFile = "wrk_03.txt";

namespace {
std::uint64_t nextRevision() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// The next version waits for the disk; kFile then becomes a second name of it, so that its
// bytes are written and flushed once per change, and never copied again.
constexpr Durability kNextFileDurability = Durability::onDisk;
}  // namespace

std::optional<Failure> WorkTable::create(int columnCount,
                                         const std::function<void(WorkTableWriter&)>& fill,
                                         Durability durability) {
  WorkTableWriter out(kFile, columnCount, durability);
  fill(out);
  if (out.commit()) return std::nullopt;
  return out.failure();
}

WorkTable::WorkTable(int columnCount)
    : columnCount_(std::max(columnCount, 0)), revision_(nextRevision()) {
  open();
  index();
}

void WorkTable::open() {
  reader_ = std::make_unique<WorkTableReader>(kFile);
}

std::optional<Failure> WorkTable::replaceWorkFile() {
  // The reader lets go of the work file first: Windows replaces no file that is open.
  reader_.reset();
  revision_ = nextRevision();
  // The version replaced lives on under a temporary name, so that the replacement does not
  // wait while its space is freed; the versions set aside are freed after it, on a thread of
  // their own.
  oldVersions_.keepAside(kFile);
  auto failure = linkOrCopyFile(kNextFile, kFile);
  oldVersions_.removeAside();
  open();
  return failure;
}

WorkTableWriter WorkTable::nextVersionWriter(int columnCount) {
  // The next version's name may still hold an older version (after a change it is a second
  // name of kFile, which frees nothing; after loading, the version before it). It is set
  // aside and freed at once, while the new version is written and waits for the disk.
  oldVersions_.moveAside(kNextFile);
  oldVersions_.removeAside();
  return WorkTableWriter(kNextFile, columnCount, kNextFileDurability);
}

WorkTable::WorkTable(int columnCount, ItemMarks marks)
    : columnCount_(std::max(columnCount, 0)), revision_(nextRevision()) {
  open();
  if (!indexFrom(marks)) index();
}

bool WorkTable::indexFrom(ItemMarks& marks) {
  static_assert(ItemMarks::kEvery == kRowsPerCheckpoint,
                "row 1 + 16 k starts at item 16 k columnCount, which is marked");
  const auto marked =
      static_cast<std::size_t>((marks.itemCount + ItemMarks::kEvery - 1) / ItemMarks::kEvery);
  if (columnCount_ < 1 || marks.itemCount % columnCount_ != 0 || marks.offsets.size() != marked) {
    return false;
  }
  rowCount_ = static_cast<int>(marks.itemCount / columnCount_);
  checkpoints_.assign(1, {1, 0});
  for (int row = 1 + kRowsPerCheckpoint; row <= rowCount_; row += kRowsPerCheckpoint) {
    const auto item = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columnCount_);
    checkpoints_.push_back({row, marks.offsets[item / ItemMarks::kEvery]});
  }
  return true;
}

void WorkTable::index() {
  checkpoints_.assign(1, {1, 0});
  rowCount_ = 0;
  reader_->rewind();
  while (reader_->skipRow(columnCount_)) {
    ++rowCount_;
    if (rowCount_ % kRowsPerCheckpoint == 0) {
      checkpoints_.push_back({rowCount_ + 1, reader_->position()});
    }
  }
  reader_->rewind();
}

void WorkTable::seekRow(int number) {
  // The last checkpoint at or before the row.
  auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), number,
                                [](int row, const Checkpoint& c) { return row < c.row; });
  const Checkpoint& from = after == checkpoints_.begin() ? checkpoints_.front() : *(after - 1);
  reader_->seek(from.offset);
  for (int row = from.row; row < number; ++row) {
    if (!reader_->skipRow(columnCount_)) break;
  }
}

bool WorkTable::readNext(Row& row) {
  return reader_->readRow(row, columnCount_);
}

bool WorkTable::readNextFirstCell(std::string& cell) {
  if (columnCount_ < 1 || reader_->atEnd()) return false;
  reader_->readItem(cell);
  for (int column = 1; column < columnCount_; ++column) reader_->skipItem();
  return true;
}

bool WorkTable::readRow(int number, Row& row) {
  if (number < 1 || number > rowCount_) return false;
  seekRow(number);
  return readNext(row);
}

std::uint64_t WorkTable::rowOffset(int number) {
  seekRow(number);
  return reader_->position();
}

std::optional<Failure> WorkTable::replaceRows(int first, int count, const std::vector<Row>& rows,
                                              ProgressLine* progress) {
  return replaceRows(
      first, count,
      [&rows](WorkTableWriter& out) {
        for (const auto& row : rows) out.writeRow(row);
      },
      progress);
}

namespace {

// Copies bytes `from` to `to` of the work table in steps, so that `progress` can follow.
void copyRowsShowing(WorkTableWriter& out, std::uint64_t from, std::uint64_t to,
                     std::uint64_t& copied, std::uint64_t total, ProgressLine* progress) {
  constexpr std::uint64_t kStep = std::uint64_t{16} << 20;
  while (from < to) {
    const std::uint64_t step = progress ? std::min(kStep, to - from) : to - from;
    out.copyRows(WorkTable::kFile, from, from + step);
    from += step;
    copied += step;
    if (progress)
      progress->update(static_cast<std::int64_t>(copied >> 20),
                       static_cast<std::int64_t>(total >> 20));
  }
}

}  // namespace

std::optional<Failure> WorkTable::replaceRows(int first, int count, const RowWriter& write,
                                              ProgressLine* progress) {
  if (columnCount_ < 1) return otherFailure("the table has no columns");
  first = std::clamp(first, 1, rowCount_ + 1);
  count = std::clamp(count, 0, rowCount_ + 1 - first);

  // The last row of the file may be cut short or lack its line end; rows appended after it
  // go through it, so that it is written whole again.
  Row lastRow;
  const bool rewriteLastRow = first == rowCount_ + 1 && rowCount_ > 0;
  if (rewriteLastRow) {
    readRow(rowCount_, lastRow);
    first = rowCount_;
    count = 1;
  }

  const std::uint64_t start = rowOffset(first);
  const std::uint64_t end = rowOffset(first + count);
  const std::uint64_t fileEnd = rowOffset(rowCount_ + 1);

  WorkTableWriter out = nextVersionWriter(columnCount_);
  const std::uint64_t total = start + (fileEnd - end);
  std::uint64_t copied = 0;
  copyRowsShowing(out, 0, start, copied, total, progress);
  if (rewriteLastRow) out.writeRow(lastRow);
  write(out);
  const int newRows = static_cast<int>(out.rowsWritten());
  const std::uint64_t newBytes = out.bytesWritten() - start;
  copyRowsShowing(out, end, fileEnd, copied, total, progress);

  if (!out.commit()) return out.failure();
  if (auto failure = replaceWorkFile()) return failure;

  // Checkpoints before the change keep their place; those after it move with their rows.
  const int rowShift = newRows - count;
  const std::int64_t byteShift =
      static_cast<std::int64_t>(newBytes) - static_cast<std::int64_t>(end - start);
  std::vector<Checkpoint> moved;
  for (const auto& c : checkpoints_) {
    if (c.row > first + count - 1 && c.row > first) {
      moved.push_back({c.row + rowShift, static_cast<std::uint64_t>(
                                             static_cast<std::int64_t>(c.offset) + byteShift)});
    }
  }
  checkpoints_.erase(std::remove_if(checkpoints_.begin(), checkpoints_.end(),
                                    [first](const Checkpoint& c) { return c.row > first; }),
                     checkpoints_.end());
  rowCount_ += rowShift;
  open();
  reindexFrom(checkpoints_.size() - 1, moved.empty() ? rowCount_ + 1 : moved.front().row);
  checkpoints_.insert(checkpoints_.end(), moved.begin(), moved.end());
  return {};
}

void WorkTable::reindexFrom(std::size_t checkpoint, int untilRow) {
  // Adds checkpoints from a known one up to `untilRow`, one every kRowsPerCheckpoint rows,
  // so that no stretch between two of them grows with the rows that were inserted.
  const Checkpoint from = checkpoints_[checkpoint];
  reader_->seek(from.offset);
  for (int row = from.row; row + 1 < untilRow && row <= rowCount_; ++row) {
    if (!reader_->skipRow(columnCount_)) break;
    if ((row + 1 - from.row) % kRowsPerCheckpoint == 0 && row + 1 < untilRow) {
      checkpoints_.push_back({row + 1, reader_->position()});
    }
  }
}

std::optional<Failure> WorkTable::rewriteRows(int newColumnCount, const RowMap& map,
                                              ProgressLine* progress) {
  if (newColumnCount < 1) return otherFailure("a table needs at least one column");
  WorkTableWriter out = nextVersionWriter(newColumnCount);
  std::vector<Checkpoint> checkpoints;
  int number = 0;
  {
    // Closed before the work file is replaced.
    WorkTableReader in(kFile);
    Row row;
    Row changed;
    while (in.readRow(row, columnCount_)) {
      ++number;
      if ((number - 1) % kRowsPerCheckpoint == 0) {
        checkpoints.push_back({number, out.bytesWritten()});
      }
      changed.assign(static_cast<std::size_t>(newColumnCount), {});
      map(number, row, changed);
      out.writeRow(changed);
      if (progress) progress->update(number, rowCount_);
    }
  }
  if (checkpoints.empty()) checkpoints.push_back({1, 0});
  if (!out.commit()) return out.failure();
  if (auto failure = replaceWorkFile()) return failure;
  columnCount_ = newColumnCount;
  rowCount_ = number;
  checkpoints_ = std::move(checkpoints);
  open();
  return {};
}

}  // namespace vorkal
