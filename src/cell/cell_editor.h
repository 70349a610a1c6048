#pragma once

#include <string>

#include "model/work_table.h"
#include "ui/session.h"

namespace vorkal {

/// Edits the cell at `cursorRow`, `cursorColumn` as a document in the user's editor and
/// writes the table anew. Refuses the calendar's marker row and date rows, and keeps the
/// old text when the new one would put a year at the start of a row below the marker.
void CellEditor(Session& session, WorkTable& table);

}  // namespace vorkal
