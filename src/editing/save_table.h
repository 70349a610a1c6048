#pragma once

#include <vector>

#include "editing/flow_outcome.h"
#include "model/work_table.h"
#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// Saves the open table as "f_" + time stamp + ".csv" with its page beside it, shows the
/// line count, then runs the save/copy menu. Returns To::menu when the user goes back to
/// editing, To::end for the other ways out of the menu. A file that cannot be written is
/// reported with its reason; nothing written earlier is touched.
FlowOutcome SaveTable(Session& session, WorkTable& table);

/// The save/copy menu: copy under a typed name, index hand-off, or the exit menu. Returns
/// To::menu when the user goes back to editing, To::end when the program ends.
FlowOutcome SaveCopyMenu(Session& session, WorkTable& table);
/// The save/copy menu's keys and labels, from its table.
std::vector<MenuKey> saveCopyMenuKeys();
/// The keys and labels of the save/copy menu's exit menu ("8"), from its table.
std::vector<MenuKey> exitMenuKeys();

/// Copies the open table under a typed name + ".csv" (or "noname_" + time stamp + ".csv"
/// when the name is empty or cannot be a file name) and shows the line count.
void CopyTable(Session& session, WorkTable& table);

}  // namespace vorkal
