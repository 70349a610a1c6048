#pragma once

#include <vector>

#include "editing/flow_outcome.h"
#include "model/work_table.h"
#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// Loads `chosenTable`, opens the grid, then runs the editing loop; returns when the user
/// ends the program.
void EditTable(Session& session);

/// The editing loop over the loaded table: the one owner of the grid. Its flows return
/// where to go (FlowOutcome) and it goes there; returns when the user ends the program.
void EditingLoop(Session& session, WorkTable& table);

/// Goes where `outcome` says, as the editing loop does after a flow: the grid, the
/// table-structure menu, one after the other, until the way leads back to the loop's menu
/// or to the end. Returns that last outcome (To::menu or To::end).
FlowOutcome FollowOutcome(Session& session, WorkTable& table, FlowOutcome outcome);

/// The editing loop's keys and labels, from its table.
std::vector<MenuKey> editingLoopKeys();
/// The edit menu's keys and labels, from its table ("v" and "9" act as in the loop and are
/// not shown).
std::vector<MenuKey> editMenuKeys();

}  // namespace vorkal
