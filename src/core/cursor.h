#pragma once

#include <algorithm>

#include "core/app_state.h"

namespace vorkal {

/// The one writer of the top-left cell (`cursorRow`, `cursorColumn`): the moves that the
/// grid and the cell viewer share, where none leaves the table and none goes above `topRow`,
/// and the places the grid's commands put the cell.
class Cursor {
 public:
  explicit Cursor(AppState& state) : st_(state) {}

  void right() { st_.cursorColumn = std::max(std::min(st_.cursorColumn + 1, st_.columnCount), 1); }
  void left() { st_.cursorColumn = std::max(st_.cursorColumn - 1, 1); }
  void down(int rows = 1) {
    st_.cursorRow = std::max(std::min(st_.cursorRow + rows, st_.rowCount), 1);
  }
  void up(int rows = 1, int topRow = 1) { st_.cursorRow = std::max(st_.cursorRow - rows, topRow); }

  /// Puts the cell on `row`, as a command computed it.
  void toRow(int row) { st_.cursorRow = row; }
  void toFirstColumn() { st_.cursorColumn = 1; }
  /// The column names are not a document: a cell of row 1 stands for one of row 2.
  void raiseFromColumnNames() {
    if (st_.cursorRow == 1) st_.cursorRow = 2;
  }
  /// Where a grid opened on `row` starts: on that row when the table has it, else on row 1;
  /// always in column 1.
  void openOn(int row) {
    st_.cursorRow = row < 1 || row > st_.rowCount ? 1 : row;
    st_.cursorColumn = 1;
  }
  /// Puts the cell on `row` held within the table, and its column within the columns.
  void within(int row) {
    st_.cursorRow = std::clamp(row, 1, std::max(st_.rowCount, 1));
    st_.cursorColumn = std::clamp(st_.cursorColumn, 1, std::max(st_.columnCount, 1));
  }

 private:
  AppState& st_;
};

}  // namespace vorkal
