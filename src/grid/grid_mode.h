#pragma once

namespace vorkal {

/// What the grid is opened for. The caller that opens the grid chooses it; the copy steps
/// change it while the grid runs, and the grid returns the mode it ended in.
enum class GridMode {
  browse,     ///< the full browser with its row commands
  copyRow,    ///< the first copy step: Enter asks for the row to copy
  insertRow,  ///< the second copy step: Enter asks for the row under which the copy goes
  viewOnly,   ///< a look at the table before an operation of the edit menus
};

}  // namespace vorkal
