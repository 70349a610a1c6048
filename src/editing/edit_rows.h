#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "grid/row_deletion.h"
#include "model/work_table.h"

namespace vorkal {

/// Inserts empty rows under a row the user names, then opens the grid on that row.
void InsertRows(Session& session, WorkTable& table);

/// Deletes a range of rows the user names, after a backup; refuses a range that touches
/// the calendar's marker row or date rows.
void DeleteRows(Session& session, WorkTable& table);

}  // namespace vorkal
