#pragma once

#include "core/session.h"
#include "model/work_table.h"

namespace vorkal {

/// The scrolling grid over the work table. Starts by taking the row count, reading the column
/// names and resetting the pins, then draws frames and runs key commands until "9", or
/// Enter outside the copy steps. With an operation's label in `editMode` it only lets the
/// user look. On return `cursorRow` and `cursorColumn` name the top-left cell of the last
/// frame.
void GridBrowser(Session& session, WorkTable& table);

}  // namespace vorkal
