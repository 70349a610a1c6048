#pragma once

#include <vector>

#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// The whole program: identity and site address, the information, consent and notes
/// screens, the working directory, the code page and the main menu. Ends by throwing
/// ProgramEnd.
[[noreturn]] void ProgramStart(Session& session);

/// The main menu: editing a table, creating a table, or the end.
[[noreturn]] void MainMenu(Session& session);
/// The main menu's keys and labels, from its table.
std::vector<MenuKey> mainMenuKeys();

}  // namespace vorkal
