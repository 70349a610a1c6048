#pragma once

#include <vector>

#include "core/key_menu_loop.h"
#include "core/session.h"
#include "model/work_table.h"

namespace vorkal {

/// Loads `chosenTable`, opens the grid, then runs the editing loop until the program ends.
[[noreturn]] void EditTable(Session& session);

/// The editing loop over the loaded table; never returns.
[[noreturn]] void EditingLoop(Session& session, WorkTable& table);

/// The editing loop's keys and labels, from its table.
std::vector<MenuKey> editingLoopKeys();
/// The edit menu's keys and labels, from its table ("v" and "9" act as in the loop and are
/// not shown).
std::vector<MenuKey> editMenuKeys();

}  // namespace vorkal
