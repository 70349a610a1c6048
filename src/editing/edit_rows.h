#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editing/flow_outcome.h"
#include "grid/row_deletion.h"
#include "model/work_table.h"
#include "ui/session.h"

namespace vorkal {

/// Inserts empty rows under a row the user names; leads to the grid on that row.
FlowOutcome InsertRows(Session& session, WorkTable& table);

/// Deletes a range of rows the user names, after a backup; refuses a range that touches
/// the calendar's marker row or date rows. Leads to the grid after a deletion.
FlowOutcome DeleteRows(Session& session, WorkTable& table);

}  // namespace vorkal
