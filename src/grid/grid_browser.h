#pragma once

#include <string>
#include <vector>

#include "grid/grid_mode.h"
#include "model/work_table.h"
#include "ui/session.h"

namespace vorkal {

/// The scrolling grid over the work table, opened in `mode` on `topRow` (row 1 when the
/// table has no such row). Starts by taking the row count, reading the column names and
/// resetting the pins, then draws frames and runs key commands until "9", or Enter outside
/// the copy steps. In GridMode::viewOnly it only lets the user look. Returns the mode it
/// ended in; `cursorRow` and `cursorColumn` name the top-left cell of the last frame.
GridMode GridBrowser(Session& session, WorkTable& table, GridMode mode, int topRow);

/// One entry of the grid's command table, as "h" lists it.
struct GridCommand {
  std::string keys;   ///< the keys that select it: "<1/Right>"
  std::string label;  ///< what it does: "right"
  GridMode mode;      ///< a mode in which it works
};
/// The grid's command table, in the order the grid tries its entries.
std::vector<GridCommand> gridCommands();

}  // namespace vorkal
