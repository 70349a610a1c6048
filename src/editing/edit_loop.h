#pragma once

#include "core/session.h"
#include "model/work_table.h"

namespace vorkal {

/// Loads `chosenTable`, opens the grid, then runs the editing loop until the program ends.
[[noreturn]] void EditTable(Session& session);

/// The editing loop over the loaded table; never returns.
[[noreturn]] void EditingLoop(Session& session, WorkTable& table);

}  // namespace vorkal
