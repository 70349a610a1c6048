#pragma once

#include "model/work_table.h"
#include "ui/session.h"

namespace vorkal {

/// Loads the table file `chosenTable` into the work table and sets `tableName`, the console
/// size, `rowNumberWidth`, `columnCount` and the per-column arrays; the grid is not opened.
/// When a work file cannot be written, the message is shown and the table opens empty.
/// Returns where the work table's items start, for opening it without reading it again.
ItemMarks LoadTable(Session& session);

}  // namespace vorkal
