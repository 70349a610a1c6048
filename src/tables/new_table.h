#pragma once

#include "app/session.h"

namespace vorkal {

/// Creates new table files: a name, a number of columns and their names; returns to the
/// main menu.
void CreateTable(Session& session);

}  // namespace vorkal
