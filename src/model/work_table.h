#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/progress_line.h"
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
  /// are parsed: the rows before and after are copied as they are. Returns the failure,
  /// if any. `progress`, when given, follows the copying in megabytes.
  std::optional<Failure> replaceRows(int first, int count, const RowWriter& write,
                                     ProgressLine* progress = nullptr);
  /// The same with the new rows given as cells.
  std::optional<Failure> replaceRows(int first, int count, const std::vector<Row>& rows,
                                     ProgressLine* progress = nullptr);

  /// Makes the new version of one row (`number` from 1) as `out`, which has `newColumnCount`
  /// cells when called.
  using RowMap = std::function<void(int number, const Row& row, Row& out)>;
  /// Rewrites every row through `map` into rows of `newColumnCount` cells, which becomes
  /// the table's column count. Returns the failure, if any. `progress`,
  /// when given, follows the rows.
  std::optional<Failure> rewriteRows(int newColumnCount, const RowMap& map,
                                     ProgressLine* progress = nullptr);

 private:
  struct Checkpoint {
    int row;               ///< the row that starts at `offset`
    std::uint64_t offset;  ///< byte offset of the row's first item
  };
  static constexpr int kRowsPerCheckpoint = 16;

  void open();
  /// Gives the next work file the work file's name too (a copy where the file system has no
  /// second names) and reopens it; the failure, if any.
  std::optional<Failure> replaceWorkFile();
  /// A writer of the next version, under kNextFile.
  WorkTableWriter nextVersionWriter(int columnCount);
  void index();
  /// Takes the row index from `marks`; false when they do not describe whole rows.
  bool indexFrom(ItemMarks& marks);
  /// Byte offset at which row `number` starts; the end of the rows past the last one.
  std::uint64_t rowOffset(int number);
  void reindexFrom(std::size_t checkpoint, int untilRow);

  int columnCount_;
  std::uint64_t revision_;
  int rowCount_ = 0;
  std::unique_ptr<WorkTableReader> reader_;
  std::vector<Checkpoint> checkpoints_;  ///< ascending; the first is row 1 at offset 0
  FileDisposal oldVersions_;             ///< frees replaced versions off the user's path
};

}  // namespace vorkal
