#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/key_menu_loop.h"
#include "core/session.h"

namespace vorkal {

/// Lets the user pick a table file of the working directory (listing, step listing,
/// selection by number). Sets `chosenTable`, empty when the user leaves with "8"; ends the
/// program when there is no table to choose.
void ChooseTable(Session& session);
/// The chooser menu's keys and labels, from its table.
std::vector<MenuKey> chooserMenuKeys();

/// True when `name` ends with "." and `extension`, letters A to Z compared in either case.
bool hasExtension(std::string_view name, std::string_view extension);
/// A numbered entry of the table list: the number ending in column 9, the entry from
/// column 12 (numbers above 9999 push the entry to the right).
std::string entryLine(int number, std::string_view entry);

}  // namespace vorkal
