#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/work_table_items.h"

namespace vorkal {

/// The rows of a work table, read by number. While counting the rows it keeps the byte
/// offset of every 256th row, so that reaching a row costs the same wherever it stands.
class WorkTableRows {
 public:
  /// Opens the work table and counts its rows of `columnCount` items.
  WorkTableRows(const std::string& path, int columnCount);

  /// Number of rows, row 1 included (a row cut short by the end of the file counts).
  int rowCount() const { return rowCount_; }
  /// The cells of row 1; empty when the table has no rows.
  const Row& firstRow() const { return firstRow_; }
  /// Makes `row` (1-based) the next row that readRow() returns.
  void seekRow(int row);
  /// Reads the next row; false after the last one.
  bool readRow(Row& row);
  /// Opens the file again and counts its rows, after it was rewritten.
  void reload();

 private:
  static constexpr int kRowsPerCheckpoint = 256;

  std::string path_;
  int columnCount_;
  std::unique_ptr<WorkTableReader> reader_;
  std::vector<std::uint64_t> checkpoints_;  ///< offset of rows 1, 257, 513, ...
  int rowCount_ = 0;
  Row firstRow_;
};

}  // namespace vorkal
