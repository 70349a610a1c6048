#pragma once

#include <string>
#include <vector>

#include "core/session.h"
#include "model/work_table.h"

namespace vorkal {

/// The scrolling grid over the work table. Starts by taking the row count, reading the column
/// names and resetting the pins, then draws frames and runs key commands until "9", or
/// Enter outside the copy steps. In EditMode::viewOnly it only lets the user
/// look. On return `cursorRow` and `cursorColumn` name the top-left cell of the last
/// frame.
void GridBrowser(Session& session, WorkTable& table);

/// One entry of the grid's command table, as "h" lists it.
struct GridCommand {
  std::string keys;   ///< the keys that select it: "<1/Right>"
  std::string label;  ///< what it does: "right"
  EditMode mode;      ///< a mode in which it works
};
/// The grid's command table, in the order the grid tries its entries.
std::vector<GridCommand> gridCommands();

}  // namespace vorkal
