#pragma once

#include <algorithm>

#include "core/app_state.h"

namespace vorkal {

/// The moves of the top-left cell (`cursorRow`, `cursorColumn`) that the grid and the cell
/// viewer share: none leaves the table, and none goes above `topRow`.
class Cursor {
 public:
  explicit Cursor(AppState& state) : st_(state) {}

  void right() { st_.cursorColumn = std::max(std::min(st_.cursorColumn + 1, st_.columnCount), 1); }
  void left() { st_.cursorColumn = std::max(st_.cursorColumn - 1, 1); }
  void down(int rows = 1) {
    st_.cursorRow = std::max(std::min(st_.cursorRow + rows, st_.rowCount), 1);
  }
  void up(int rows = 1, int topRow = 1) { st_.cursorRow = std::max(st_.cursorRow - rows, topRow); }

 private:
  AppState& st_;
};

}  // namespace vorkal
