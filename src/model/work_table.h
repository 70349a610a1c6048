#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/progress_line.h"
#include "model/unsaved_changes.h"
#include "model/version_history.h"
#include "model/work_table_items.h"
#include "platform/file_disposal.h"

namespace vorkal {

/// Where the items of a work table start, as its writer saw them go by: the byte offset of
/// every kEvery-th item from the first, and how many items there are. With it a WorkTable
/// indexes its rows without reading the file again, whatever its column count.
struct ItemMarks {
  static constexpr int kEvery = 16;
  std::vector<std::uint64_t> offsets;
  std::int64_t itemCount = 0;

  /// Call before writing each item; `offset` is where the item will start.
  void beforeItem(std::uint64_t offset) {
    if (itemCount++ % kEvery == 0) offsets.push_back(offset);
  }
};

/// The working copy of the open table, the file kFile in the working directory: rows of
/// `columnCount` items, row 1 the column names.
///
/// It keeps a row index (the byte offset of about every 16th row: a megabyte for a million
/// rows), so that reaching a row costs the same wherever it stands, and keeps it valid across its
/// own rewrites. Every change of the table is one of two rewrites: rows replaced by new rows, or
/// every row rewritten through a function. Either writes the new version completely to kNextFile
/// before that version replaces kFile; on a failure kFile stays as it was.
class WorkTable {
 public:
  /// The file of the working copy, and the one its next version is written to.
  static const std::string kFile;
  static const std::string kNextFile;

  /// Writes the rows of `fill` as a new working copy of `columnCount` columns. Returns the
  /// failure reason, or an empty text.
  static std::string create(int columnCount, const std::function<void(WorkTableWriter&)>& fill,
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

  /// Makes `number` (1-based) the row that readNext() returns next.
  void seekRow(int number);
  /// Reads the next row in order; false after the last one.
  bool readNext(Row& row);
  /// Reads only the first cell of the next row in order, skipping the others without keeping
  /// them; false after the last row.
  bool readNextFirstCell(std::string& cell);
  /// Reads row `number`; false, leaving `row` alone, when there is no such row.
  bool readRow(int number, Row& row);

  /// Writes the rows that take the place of some rows.
  using RowWriter = std::function<void(WorkTableWriter&)>;
  /// Replaces rows `first` to `first` + `count` - 1 with what `write` writes (`count` 0
  /// inserts before row `first`; `first` = rowCount() + 1 appends). Only the changed rows
  /// are parsed: the rows before and after are copied as they are. Returns the failure
  /// reason, or an empty text. `progress`, when given, follows the copying in megabytes.
  std::string replaceRows(int first, int count, const RowWriter& write,
                          ProgressLine* progress = nullptr);
  /// The same with the new rows given as cells.
  std::string replaceRows(int first, int count, const std::vector<Row>& rows,
                          ProgressLine* progress = nullptr);

  /// Makes the new version of one row (`number` from 1) as `out`, which has `newColumnCount`
  /// cells when called.
  using RowMap = std::function<void(int number, const Row& row, Row& out)>;
  /// Rewrites every row through `map` into rows of `newColumnCount` cells, which becomes
  /// the table's column count. Returns the failure reason, or an empty text. `progress`,
  /// when given, follows the rows.
  std::string rewriteRows(int newColumnCount, const RowMap& map, ProgressLine* progress = nullptr);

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
    bool done = false;    ///< false: nothing to undo or redo, or `failure`
    ChangeNote note;      ///< the change undone or redone
    std::string failure;  ///< why the step could not be made; the table is then unchanged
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

 private:
  struct Checkpoint {
    int row;               ///< the row that starts at `offset`
    std::uint64_t offset;  ///< byte offset of the row's first item
  };
  static constexpr int kRowsPerCheckpoint = 16;

  void open();
  /// Puts the next work file, of `newColumnCount` columns, in place of the work file and
  /// reopens it; the version replaced is kept as the newest of `keepAs` (a change keeps it for
  /// undo, with the versions to redo dropped). The failure, or "".
  std::string replaceWorkFile(int newColumnCount, VersionHistory::Side keepAs,
                              const ChangeNote& note, bool change = true);
  /// The note of a change whose first touched row is `firstRow`.
  ChangeNote takeNote(int firstRow, const char* fallback);
  /// Runs `change` again, with the oldest kept versions removed, while it fails for lack of
  /// space and there are versions to remove: kept versions never cost a change its room.
  std::string withRoomForChange(const std::function<std::string()>& change);
  std::string replaceRowsOnce(int first, int count, const RowWriter& write, ProgressLine* progress);
  std::string rewriteRowsOnce(int newColumnCount, const RowMap& map, ProgressLine* progress);
  VersionStep restore(VersionHistory::Side from);
  /// A writer of the next version, under kNextFile.
  WorkTableWriter nextVersionWriter(int columnCount);
  void index();
  /// Takes the row index from `marks`; false when they do not describe whole rows.
  bool indexFrom(ItemMarks& marks);
  /// Byte offset at which row `number` starts; the end of the rows past the last one.
  std::uint64_t rowOffset(int number);
  /// Puts the new version in place and brings the index up to date.
  std::string replaceFile(WorkTableWriter& out);
  void reindexFrom(std::size_t checkpoint, int untilRow);

  int columnCount_;
  std::uint64_t revision_;
  int rowCount_ = 0;
  std::unique_ptr<WorkTableReader> reader_;
  std::vector<Checkpoint> checkpoints_;    ///< ascending; the first is row 1 at offset 0
  FileDisposal oldVersions_;               ///< frees replaced versions off the user's path
  std::unique_ptr<ChangeMarker> changes_;  ///< null: changes are not marked
  VersionHistory history_;               ///< replaced versions kept for undo and redo
  std::string nextDescription_;          ///< see describeNextChange
};

}  // namespace vorkal
