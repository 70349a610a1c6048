#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// What the table chooser returns.
struct TableChoice {
  bool end = false;   ///< the chooser could not go on (no table, no work file): the program ends
  std::string table;  ///< the entry chosen; empty when the user left with "8"
  std::string file;   ///< the file `table` opens, its case kept
};

/// Lets the user pick a file of the working directory whose name ends in "." + `extension`
/// (listing, step listing, selection by number).
TableChoice ChooseTable(Session& session, const std::string& extension);
/// The chooser menu's keys and labels, from its table.
std::vector<MenuKey> chooserMenuKeys();

/// True when `name` ends with "." and `extension`, letters A to Z compared in either case.
bool hasExtension(std::string_view name, std::string_view extension);
/// A numbered entry of the table list: the number ending in column 9, the entry from
/// column 12 (numbers above 9999 push the entry to the right).
std::string entryLine(int number, std::string_view entry);

}  // namespace vorkal
