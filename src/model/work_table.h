#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"
#include "model/calendar_rows.h"
#include "model/row_index.h"
#include "model/unsaved_changes.h"
#include "model/version_history.h"
#include "model/work_table_items.h"
#include "platform/file_disposal.h"

namespace vorkal {

struct ColumnSplice;

/// Where the rows of a work table start, as its writer saw its items go by: the byte offset
/// of every kRowsPerMark-th row from the first, and how many items there are. Rows take
/// their length from the first row (`rowLength`), which the writer tells once it is known;
/// a table whose rows turn out to have another length cannot use the marks. With them a
/// WorkTable indexes its rows without reading the file again.
struct ItemMarks {
  static constexpr std::int64_t kRowsPerMark = RowIndex::kStep;
  RowIndex rows;  ///< row 1 + kRowsPerMark k at the offset of its mark
  std::int64_t markCount = 0;
  std::int64_t itemCount = 0;
  std::int64_t rowLength = 0;  ///< items per row; 0 while unknown
  /// The calendar rows, from the first item of each row of `rowLength` items.
  CalendarRows calendar;

  /// Call before writing each item; `offset` is where the item will start.
  void beforeItem(std::uint64_t offset) {
    if (itemCount++ != nextMark_) return;
    // Row 1 at offset 0 is in every index already.
    if (markCount > 0) rows.append({static_cast<int>(1 + kRowsPerMark * markCount), offset});
    ++markCount;
    nextMark_ = rowLength > 0 ? nextMark_ + kRowsPerMark * rowLength : -1;
  }
  /// Sets the items per row, before the first item of the second row.
  void setRowLength(std::int64_t items) {
    rowLength = items;
    if (items > 0 && nextMark_ < 0) nextMark_ = kRowsPerMark * items;
  }

 private:
  std::int64_t nextMark_ = 0;  ///< the next item to mark; -1 until the row length is known
};

/// The working copy of the open table, the file kFile in the working directory: rows of
/// `columnCount` items, row 1 the column names.
///
/// It keeps a row index (the byte offset of about every 16th row, see RowIndex), so that reaching a
/// row costs the same wherever it stands, and keeps it valid across its own rewrites. Every change
/// of the table is one of two rewrites: rows replaced by new rows, or every row rewritten through a
/// function. Either writes the new version completely to kNextFile before that version replaces
/// kFile; on a failure kFile stays as it was.
class WorkTable {
 public:
  /// The file of the working copy, and the one its next version is written to.
  static const std::string kFile;
  static const std::string kNextFile;

  /// Writes the rows of `fill` as a new working copy of `columnCount` columns. Returns the
  /// failure, if any.
  static std::optional<Failure> create(int columnCount,
                                       const std::function<void(WorkTableWriter&)>& fill,
                                       Durability durability = Durability::onDisk);

  /// Opens the working copy as rows of `columnCount` cells and indexes its rows. A missing
  /// file is an empty table.
  explicit WorkTable(int columnCount);
  /// The same for a working copy just written with `marks`, which index it instead of a
  /// reading of the file; marks that do not fit `columnCount` are set aside.
  WorkTable(int columnCount, ItemMarks marks);
  WorkTable(const WorkTable&) = delete;
  WorkTable& operator=(const WorkTable&) = delete;

  int columnCount() const { return columnCount_; }
  /// A number that no other state of any work table has: it changes whenever the rows may
  /// have changed, so that what a reading of them found holds while it stays the same.
  std::uint64_t revision() const { return revision_; }
  /// Number of rows, row 1 included (a row cut short by the end of the file counts).
  int rowCount() const { return rowCount_; }

  /// The rows that calendars fix. The first cells of every row are read for them once;
  /// from then on every change of rows keeps them up to date.
  const CalendarRows& calendarRows();
  /// True when calendarRows() needs no reading of the table.
  bool knowsCalendarRows() const { return calendarRows_.has_value(); }

  /// Makes `number` (1-based) the row that readNext() returns next.
  void seekRow(int number);
  /// Reads the next row in order; false after the last one.
  bool readNext(Row& row);
  /// Appends the cells of the next row in order to `out`, `between` between them; false
  /// after the last row.
  bool appendNext(std::string& out, char between);
  /// Reads only the first cell of the next row in order, skipping the others without keeping
  /// them; false after the last row.
  bool readNextFirstCell(std::string& cell);
  /// Reads row `number`; false, leaving `row` alone, when there is no such row.
  bool readRow(int number, Row& row);
  /// A reader of its own at the start of row `number`, for a pass over the rows beside the
  /// table's own reads (on another thread): it reads the rows as they are until the next
  /// change, which must wait for it to be gone.
  std::unique_ptr<WorkTableReader> readerAtRow(int number);

  /// Writes the rows that take the place of some rows.
  using RowWriter = std::function<void(WorkTableWriter&)>;
  /// Replaces rows `first` to `first` + `count` - 1 with what `write` writes (`count` 0
  /// inserts before row `first`; `first` = rowCount() + 1 appends). Only the changed rows
  /// are parsed: the rows before and after are copied as they are. Returns the failure,
  /// if any. `progress`, when given, follows the copying in megabytes.
  std::optional<Failure> replaceRows(int first, int count, const RowWriter& write,
                                     Progress* progress = nullptr);
  /// The same with the new rows given as cells.
  std::optional<Failure> replaceRows(int first, int count, const std::vector<Row>& rows,
                                     Progress* progress = nullptr);

  /// Makes the new version of one row (`number` from 1) as `out`, which has `newColumnCount`
  /// cells when called.
  using RowMap = std::function<void(int number, const Row& row, Row& out)>;
  /// Rewrites every row through `map` into rows of `newColumnCount` cells, which becomes
  /// the table's column count. Returns the failure, if any. `progress`,
  /// when given, follows the rows.
  std::optional<Failure> rewriteRows(int newColumnCount, const RowMap& map,
                                     Progress* progress = nullptr);

  /// Puts a new column in before column `place` (columnCount() + 1 and beyond append it):
  /// `name` in row 1, `filler` in every other row. The other items are copied as they are,
  /// and the row index and the calendar rows follow from the pass. The failure, if any.
  /// `progress`, when given, follows the rows.
  std::optional<Failure> insertColumn(int place, std::string_view name, std::string_view filler,
                                      Progress* progress = nullptr);
  /// Takes column `column` out of every row the same way; a table keeps at least one column.
  std::optional<Failure> deleteColumn(int column, Progress* progress = nullptr);

  /// From now on, every change is marked in kChangeMarksFile as unsaved work of the table
  /// `tableName`, before it takes effect; a change whose marks cannot be written fails.
  void markChangesOf(std::string tableName);
  /// The table as it stands has been written as the table file `tableName`: it holds no
  /// unsaved changes.
  void markSaved(std::string tableName);

  /// Names the next change for undo and redo ("row 4 moved up"); the next replaceRows() or
  /// rewriteRows() takes it, whether it succeeds or not.
  void describeNextChange(std::string description) { nextDescription_ = std::move(description); }

  /// What undo() or redo() did.
  struct VersionStep {
    bool done = false;  ///< false: nothing to undo or redo, or `failure`
    ChangeNote note;    ///< the change undone or redone
    std::optional<Failure>
        failure;  ///< why the step could not be made; the table is then unchanged
    /// Nothing to undo since the last change's version could not be kept: why not.
    std::optional<Failure> unavailable;
  };
  /// Puts back the version that the last change replaced, through the same rename as a
  /// change; the version in place is kept for redo().
  VersionStep undo();
  /// Puts back the version that the last undo() replaced; the version in place is kept for
  /// undo().
  VersionStep redo();
  /// Forgets every kept version: what follows starts from the version in place.
  void startNewHistory() { history_.clear(); }
  /// The kept versions (for their limits).
  VersionHistory& history() { return history_; }
  /// The program ends with this table: its kept versions are removed by a process that
  /// outlives the program, which need not wait while their space is freed.
  void endWithProgram() { history_.clearAtEnd(); }

 private:
  void open();
  /// Puts the next work file, of `newColumnCount` columns, in place of the work file (a
  /// second name of it; a copy where the file system has no second names) and reopens it;
  /// the version replaced is kept as the newest of `keepAs` (a change keeps it for undo, with
  /// the versions to redo dropped). The failure, if any.
  std::optional<Failure> replaceWorkFile(int newColumnCount, VersionHistory::Side keepAs,
                                         const ChangeNote& note, bool change = true);
  /// The note of a change whose first touched row is `firstRow`.
  ChangeNote takeNote(int firstRow, const char* fallback);
  /// Runs `change` again, with the oldest kept versions removed, while it fails for lack of
  /// space and there are versions to remove: kept versions never cost a change its room.
  std::optional<Failure> withRoomForChange(const std::function<std::optional<Failure>()>& change);
  std::optional<Failure> replaceRowsOnce(int first, int count, const RowWriter& write,
                                         Progress* progress);
  std::optional<Failure> rewriteRowsOnce(int newColumnCount, const RowMap& map, Progress* progress);
  std::optional<Failure> spliceColumnOnce(const ColumnSplice& splice, Progress* progress);
  VersionStep restore(VersionHistory::Side from);
  /// A writer of the next version, under kNextFile, written over the version the change
  /// will drop from the history, if any (see VersionHistory::takeSpare).
  WorkTableWriter nextVersionWriter(int columnCount);
  /// Frees the version that nextVersionWriter took for the next one, if the writer did not
  /// write over it.
  void dropSpare();
  void index();
  /// Takes the row index from `marks`; false when they do not describe whole rows.
  bool indexFrom(ItemMarks& marks);
  /// Byte offset at which row `number` starts; the end of the rows past the last one.
  std::uint64_t rowOffset(int number);
  /// Checkpoints from checkpoint `from` on, one every RowIndex::kStep rows, of the rows
  /// before `untilRow`.
  std::vector<RowIndex::Checkpoint> checkpointsAfter(RowIndex::Checkpoint from, int untilRow);

  int columnCount_;
  std::uint64_t revision_;
  int rowCount_ = 0;
  std::unique_ptr<WorkTableReader> reader_;
  RowIndex index_;
  std::optional<CalendarRows> calendarRows_;  ///< none until read
  FileDisposal oldVersions_;                  ///< frees replaced versions off the user's path
  std::unique_ptr<ChangeMarker> changes_;     ///< null: changes are not marked
  VersionHistory history_;                    ///< replaced versions kept for undo and redo
  std::string nextDescription_;               ///< see describeNextChange
  std::string spare_;                         ///< see nextVersionWriter
};

}  // namespace vorkal
