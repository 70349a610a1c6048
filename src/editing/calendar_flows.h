#pragma once

#include "editing/flow_outcome.h"
#include "model/work_table.h"
#include "ui/session.h"

namespace vorkal {

/// Appends the calendar of a year the user names (2001 to 9999) to a table of at least two
/// columns, leads to the grid on the empty row that opens January.
FlowOutcome CreateCalendar(Session& session, WorkTable& table);

/// Deletes a range of rows the user names, after a backup, when it starts at or below the
/// first calendar marker row (any range in a table without a calendar).
FlowOutcome DeleteCalendarRows(Session& session, WorkTable& table);

}  // namespace vorkal
