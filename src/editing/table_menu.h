#pragma once

#include "editing/flow_outcome.h"
#include "model/work_table.h"
#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// What the menus of the editing flows work on: the session and its open table.
struct TableMenu {
  Session& s;
  WorkTable& table;
};

/// An entry of one of the editing flows' menus.
using TableMenuEntry = MenuEntry<TableMenu>;
/// An entry of a menu whose choices lead elsewhere: each returns where to go.
using TableFlowEntry = MenuEntry<TableMenu, FlowOutcome>;

}  // namespace vorkal
