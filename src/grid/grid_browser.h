#pragma once

#include "core/session.h"

namespace vorkal {

/// The scrolling grid over the work table. Starts by counting the rows, reading the column
/// names and resetting the pins, then draws frames and runs key commands until "9", or
/// Enter outside the copy steps. With an operation's label in `editMode` it only lets the
/// user look. On return `cursorRow` and `cursorColumn` name the top-left cell of the last
/// frame.
void GridBrowser(Session& session);

}  // namespace vorkal
