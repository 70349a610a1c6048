#pragma once

#include "grid/grid_mode.h"

namespace vorkal {

/// Where a flow of the editing loop sends the user when it returns. The flows never open
/// the grid after their work nor end the program themselves: the editing loop, which owns
/// the grid, does what the outcome says.
struct FlowOutcome {
  enum class To {
    menu,       ///< back to the editing loop's menu
    browse,     ///< the grid on the remembered row; the row it ends on is remembered
    look,       ///< the grid on the remembered row, which stays remembered
    grid,       ///< the grid on `row`, then `then`
    structure,  ///< the table-structure menu
    end,        ///< the program ends
  };
  To to = To::menu;
  int row = 0;                       ///< the grid's top row (To::grid)
  To then = To::menu;                ///< where the grid leads (To::grid): menu or structure
  GridMode mode = GridMode::browse;  ///< what the grid is opened for (To::grid)

  static FlowOutcome menu() { return {}; }
  static FlowOutcome browse() { return {To::browse}; }
  static FlowOutcome look() { return {To::look}; }
  static FlowOutcome grid(int row, To then = To::menu, GridMode mode = GridMode::browse) {
    return {To::grid, row, then, mode};
  }
  static FlowOutcome end() { return {To::end}; }
};

}  // namespace vorkal
