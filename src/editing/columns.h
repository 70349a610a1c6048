#pragma once

#include <vector>

#include "editing/flow_outcome.h"
#include "model/work_table.h"
#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// The table-structure menu: lists and renames the columns, inserts or appends a column
/// and deletes one. Leads back to the editing loop on "8"; after a change of the columns,
/// to the grid, then to this menu again (an insertion) or the editing loop (a deletion).
FlowOutcome TableStructureMenu(Session& session, WorkTable& table);
/// The table-structure menu's keys and labels, from its table.
std::vector<MenuKey> tableStructureKeys();

}  // namespace vorkal
