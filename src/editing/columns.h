#pragma once

#include <vector>

#include "core/key_menu_loop.h"
#include "core/session.h"
#include "model/work_table.h"

namespace vorkal {

/// The table-structure menu: lists and renames the columns, inserts or appends a column
/// and deletes one. Returns to the editing loop on "8" or after a column was deleted.
void TableStructureMenu(Session& session, WorkTable& table);
/// The table-structure menu's keys and labels, from its table.
std::vector<MenuKey> tableStructureKeys();

}  // namespace vorkal
