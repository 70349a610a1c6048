#pragma once

#include <string>
#include <vector>

#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// The code page menu: list, step listing and selection. Sets `codePage` and switches the
/// console to it; ends the program on "4".
void SelectCodePage(Session& session);
/// The code page menu's keys and labels, from its table.
std::vector<MenuKey> codePageMenuKeys();

/// The entry line of code page `number` (1 to 10) as the lists print it, for a console of
/// `consoleColumns`: " 1)    Windows-1250" padded to column 29, then the languages.
std::string codePageEntryLine(int number, int consoleColumns);

}  // namespace vorkal
