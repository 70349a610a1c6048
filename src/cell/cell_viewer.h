#pragma once

#include <vector>

#include "model/work_table.h"
#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// Shows the cell at `cursorRow`, `cursorColumn` as a laid-out document and lets the user
/// step to the neighbouring cells, edit the cell (not on calendar rows) and open the working
/// directory in the file manager. Ends on any other key.
void CellViewer(Session& session, WorkTable& table);
/// The keys of the cell viewer's views and what each does, from its table.
std::vector<MenuKey> cellViewerKeys();

}  // namespace vorkal
