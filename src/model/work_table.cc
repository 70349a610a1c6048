#include "model/work_table.h"

#include <algorithm>
#include <atomic>

#include "core/work_files.h"
#include "model/column_splice.h"
#include "platform/files.h"

namespace vorkal {

const std::string WorkTable::kFile = "wrk_01.txt";
const std::string WorkTable::kNextFile = workfiles::kNextWorkTable;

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

std::optional<Failure> WorkTable::replaceWorkFile(int newColumnCount, VersionHistory::Side keepAs,
                                                  const ChangeNote& note, bool change) {
  // The reader lets go of the work file first: Windows replaces no file that is open.
  reader_.reset();
  revision_ = nextRevision();
  if (changes_) {
    const WorkTableState current{false, columnCount_, fileSize(kFile).value_or(0)};
    const WorkTableState next{true, newColumnCount, fileSize(kNextFile).value_or(0)};
    if (auto failure = changes_->beforeReplacing(current, next)) {
      open();
      return failure;
    }
  }
  // The version replaced lives on under a second name, for undo and redo; so the replacement
  // does not wait while its space is freed either. When it cannot be kept, it lives on under
  // a temporary name, freed after the replacement on a thread of its own.
  const bool kept = change ? history_.keepReplaced(kFile, columnCount_, note)
                           : history_.keep(keepAs, kFile, columnCount_, note);
  if (!kept) oldVersions_.keepAside(kFile);
  auto failure = linkOrCopyFile(kNextFile, kFile);
  if (failure && kept) history_.forgetNewest(keepAs);
  oldVersions_.removeAside();
  open();
  if (!failure && changes_) changes_->replaced();
  return failure;
}

void WorkTable::markChangesOf(std::string tableName) {
  changes_ = std::make_unique<ChangeMarker>(std::move(tableName));
}

void WorkTable::markSaved(std::string tableName) {
  if (changes_) changes_->saved(std::move(tableName));
}

ChangeNote WorkTable::takeNote(int firstRow, const char* fallback) {
  ChangeNote note{nextDescription_.empty() ? std::string(fallback) : std::move(nextDescription_),
                  firstRow};
  nextDescription_.clear();
  return note;
}

std::optional<Failure> WorkTable::withRoomForChange(
    const std::function<std::optional<Failure>()>& change) {
  for (;;) {
    std::optional<Failure> failure = change();
    dropSpare();
    if (!failure || failure->cause != FailureCause::noSpace) {
      nextDescription_.clear();
      return failure;
    }
    // The new version needs about the room of the one in place.
    if (!history_.freeSpace(fileSize(kFile).value_or(0))) {
      nextDescription_.clear();
      return failure;
    }
  }
}

WorkTable::VersionStep WorkTable::undo() {
  return restore(VersionHistory::Side::undo);
}

WorkTable::VersionStep WorkTable::redo() {
  return restore(VersionHistory::Side::redo);
}

WorkTable::VersionStep WorkTable::restore(VersionHistory::Side from) {
  VersionStep step;
  if (history_.newest(from) == nullptr) {
    if (from == VersionHistory::Side::undo) step.unavailable = history_.takeUnavailability();
    return step;
  }
  VersionHistory::Version version = history_.takeNewest(from);
  // The kept version becomes the next version, then the work file through the same rename
  // as every change: a kill at any moment leaves one whole version in place.
  oldVersions_.moveAside(kNextFile);
  oldVersions_.removeAside();
  if (!vorkal::replaceFile(version.file, kNextFile)) {
    step.failure = otherFailure("cannot rename " + version.file + " to " + kNextFile);
    removeFile(version.file);
    history_.clear();
    return step;
  }
  const auto keepAs =
      from == VersionHistory::Side::undo ? VersionHistory::Side::redo : VersionHistory::Side::undo;
  step.failure = replaceWorkFile(std::max(version.columnCount, 0), keepAs, version.note, false);
  if (step.failure) {
    history_.clear();
    return step;
  }
  columnCount_ = std::max(version.columnCount, 0);
  index();
  calendarRows_.reset();  // read again when next asked: the version differs throughout
  history_.trim(fileSize(kFile).value_or(0));
  step.done = true;
  step.note = std::move(version.note);
  return step;
}

WorkTableWriter WorkTable::nextVersionWriter(int columnCount) {
  // Freeing a version and writing a new one in fresh space cost a file system far more
  // than writing over the bytes of the version (on a disk that discards freed blocks, each
  // costs about as much as the writing itself). The version taken goes even if the change
  // fails: the change would have dropped it.
  spare_ = history_.takeSpare(fileSize(kFile).value_or(0));
  // The next version's name may still hold an older version. After loading it is the
  // version before the one loaded, which nothing needs: without a spare, the new version is
  // written over it. After a change it is a second name of kFile, which frees nothing: it
  // is set aside and removed while the new version is written.
  std::string reuse = spare_;
  if (reuse.empty() && canTakeOverFile(kNextFile)) {
    reuse = kNextFile;
  } else {
    oldVersions_.moveAside(kNextFile);
    oldVersions_.removeAside();
  }
  return WorkTableWriter(kNextFile, columnCount, kNextFileDurability, reuse);
}

void WorkTable::dropSpare() {
  if (spare_.empty()) return;
  oldVersions_.moveAside(spare_);  // nothing when the writer took it
  oldVersions_.removeAside();
  spare_.clear();
}

WorkTable::WorkTable(int columnCount, ItemMarks marks)
    : columnCount_(std::max(columnCount, 0)), revision_(nextRevision()) {
  open();
  if (!indexFrom(marks)) index();
}

bool WorkTable::indexFrom(ItemMarks& marks) {
  const std::int64_t rowLength = marks.rowLength > 0 ? marks.rowLength : marks.itemCount;
  if (columnCount_ < 1 || rowLength != columnCount_ || marks.itemCount % columnCount_ != 0) {
    return false;
  }
  const std::int64_t rows = marks.itemCount / columnCount_;
  if (marks.markCount != (rows + ItemMarks::kRowsPerMark - 1) / ItemMarks::kRowsPerMark) {
    return false;
  }
  rowCount_ = static_cast<int>(rows);
  index_ = std::move(marks.rows);
  if (marks.calendar.rowCount() == rowCount_) calendarRows_ = std::move(marks.calendar);
  return true;
}

void WorkTable::index() {
  index_.reset();
  rowCount_ = 0;
  reader_->rewind();
  while (reader_->skipRow(columnCount_)) {
    ++rowCount_;
    if (rowCount_ % RowIndex::kStep == 0) index_.append({rowCount_ + 1, reader_->position()});
  }
  reader_->rewind();
}

const CalendarRows& WorkTable::calendarRows() {
  if (!calendarRows_) {
    CalendarRows rows;
    std::string first;
    seekRow(1);
    while (readNextFirstCell(first)) rows.add(first);
    calendarRows_ = std::move(rows);
  }
  return *calendarRows_;
}

void WorkTable::seekRow(int number) {
  const RowIndex::Checkpoint from = index_.at(index_.find(number));
  reader_->seek(from.offset);
  for (int row = from.row; row < number; ++row) {
    if (!reader_->skipRow(columnCount_)) break;
  }
}

bool WorkTable::readNext(Row& row) {
  return reader_->readRow(row, columnCount_);
}

bool WorkTable::appendNext(std::string& out, char between) {
  return reader_->appendRow(out, columnCount_, between);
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

std::unique_ptr<WorkTableReader> WorkTable::readerAtRow(int number) {
  auto reader = std::make_unique<WorkTableReader>(kFile);
  reader->seek(rowOffset(number));
  return reader;
}

std::uint64_t WorkTable::rowOffset(int number) {
  seekRow(number);
  return reader_->position();
}

std::optional<Failure> WorkTable::replaceRows(int first, int count, const std::vector<Row>& rows,
                                              Progress* progress) {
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
                     std::uint64_t& copied, std::uint64_t total, Progress* progress) {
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
                                              Progress* progress) {
  return withRoomForChange([&] { return replaceRowsOnce(first, count, write, progress); });
}

std::optional<Failure> WorkTable::replaceRowsOnce(int first, int count, const RowWriter& write,
                                                  Progress* progress) {
  if (columnCount_ < 1) return otherFailure("the table has no columns");
  first = std::clamp(first, 1, rowCount_ + 1);
  count = std::clamp(count, 0, rowCount_ + 1 - first);
  const int firstTouched = first;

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
  if (auto failure = replaceWorkFile(columnCount_, VersionHistory::Side::undo,
                                     takeNote(firstTouched, "rows changed"))) {
    return failure;
  }

  // Checkpoints up to the first row keep their place; those after the replaced rows move
  // with their rows; between them, the new rows get checkpoints of their own.
  const int rowShift = newRows - count;
  const std::int64_t byteShift =
      static_cast<std::int64_t>(newBytes) - static_cast<std::int64_t>(end - start);
  const std::size_t kept = index_.find(first) + 1;
  const std::size_t moved = index_.find(std::max(first, first + count - 1)) + 1;
  const int untilRow =
      moved < index_.size() ? index_.at(moved).row + rowShift : rowCount_ + rowShift + 1;
  rowCount_ += rowShift;
  open();
  const auto added = checkpointsAfter(index_.at(kept - 1), untilRow);
  index_.splice(kept, moved, added, rowShift, byteShift);
  if (calendarRows_) {
    // Only the new rows are read, for their first cells.
    CalendarRows addedRows;
    std::string cell;
    seekRow(first);
    for (int row = 0; row < newRows && readNextFirstCell(cell); ++row) addedRows.add(cell);
    calendarRows_->splice(first, count, addedRows);
  }
  history_.trim(fileEnd + newBytes - (end - start));
  return {};
}

std::vector<RowIndex::Checkpoint> WorkTable::checkpointsAfter(RowIndex::Checkpoint from,
                                                              int untilRow) {
  // So that no stretch between two checkpoints grows with the rows that were inserted.
  std::vector<RowIndex::Checkpoint> added;
  reader_->seek(from.offset);
  for (int row = from.row; row + 1 < untilRow && row <= rowCount_; ++row) {
    if (!reader_->skipRow(columnCount_)) break;
    if ((row + 1 - from.row) % RowIndex::kStep == 0 && row + 1 < untilRow) {
      added.push_back({row + 1, reader_->position()});
    }
  }
  return added;
}

std::optional<Failure> WorkTable::rewriteRows(int newColumnCount, const RowMap& map,
                                              Progress* progress) {
  return withRoomForChange([&] { return rewriteRowsOnce(newColumnCount, map, progress); });
}

std::optional<Failure> WorkTable::rewriteRowsOnce(int newColumnCount, const RowMap& map,
                                                  Progress* progress) {
  if (newColumnCount < 1) return otherFailure("a table needs at least one column");
  WorkTableWriter out = nextVersionWriter(newColumnCount);
  RowIndex index;
  CalendarRows calendar;
  bool keepsCalendar = true;
  int number = 0;
  {
    // Closed before the work file is replaced.
    WorkTableReader in(kFile);
    Row row;
    Row changed;
    while (in.readRow(row, columnCount_)) {
      ++number;
      if (number > 1 && (number - 1) % RowIndex::kStep == 0) {
        index.append({number, out.bytesWritten()});
      }
      changed.assign(static_cast<std::size_t>(newColumnCount), {});
      map(number, row, changed);
      out.writeRow(changed);
      const std::string_view first = changed.empty() ? std::string_view() : changed.front();
      // A quote would end the item early when it is read back: such a table is read again
      // for its calendar rows when they are asked for.
      if (first.find('"') != std::string_view::npos) keepsCalendar = false;
      if (keepsCalendar) calendar.add(first);
      if (progress) progress->update(number, rowCount_);
    }
  }
  const std::uint64_t bytes = out.bytesWritten();
  if (!out.commit()) return out.failure();
  if (auto failure = replaceWorkFile(newColumnCount, VersionHistory::Side::undo,
                                     takeNote(1, "table changed"))) {
    return failure;
  }
  columnCount_ = newColumnCount;
  rowCount_ = number;
  index_ = std::move(index);
  calendarRows_.reset();
  if (keepsCalendar) calendarRows_ = std::move(calendar);
  open();
  history_.trim(bytes);
  return {};
}

std::optional<Failure> WorkTable::insertColumn(int place, std::string_view name,
                                               std::string_view filler, Progress* progress) {
  const ColumnSplice splice{std::max(place, 1), true, name, filler};
  return withRoomForChange([&] { return spliceColumnOnce(splice, progress); });
}

std::optional<Failure> WorkTable::deleteColumn(int column, Progress* progress) {
  if (column < 1 || column > columnCount_) return otherFailure("the table has no such column");
  if (columnCount_ == 1) return otherFailure("a table needs at least one column");
  const ColumnSplice splice{column, false, {}, {}};
  return withRoomForChange([&] { return spliceColumnOnce(splice, progress); });
}

std::optional<Failure> WorkTable::spliceColumnOnce(const ColumnSplice& splice, Progress* progress) {
  if (columnCount_ < 1) return otherFailure("the table has no columns");
  const int newColumnCount = columnCount_ + (splice.insert ? 1 : -1);
  // Only a change of the first column changes the calendar rows.
  const bool firstChanges = splice.column == 1;
  WorkTableWriter out = nextVersionWriter(newColumnCount);
  // The old index goes before the new one is made, so that a large table never holds two;
  // a failed change reads the rows again for it.
  index_.reset();
  SplicedRows spliced =
      spliceColumn(kFile, columnCount_, splice, out, firstChanges, progress, rowCount_);
  const std::uint64_t bytes = out.bytesWritten();
  std::optional<Failure> failure;
  if (!out.commit()) failure = out.failure();
  if (!failure) {
    failure =
        replaceWorkFile(newColumnCount, VersionHistory::Side::undo, takeNote(1, "table changed"));
  }
  if (failure) {
    index();
    return failure;
  }
  columnCount_ = newColumnCount;
  rowCount_ = spliced.rows;
  index_ = std::move(spliced.index);
  if (firstChanges) calendarRows_ = std::move(spliced.calendar);
  open();
  history_.trim(bytes);
  return {};
}

}  // namespace vorkal
