#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "ui/menu.h"
#include "ui/session.h"

namespace vorkal {

/// Creates new table files: a name, a number of columns and their names; returns to the
/// main menu.
void CreateTable(Session& session);
/// The new-table menu's keys and labels, from its table.
std::vector<MenuKey> newTableMenuKeys();

/// The table file name for a typed name (lower case, blanks trimmed, ".csv" added); empty
/// when the name is blank or could reach outside the working directory.
std::string newTableFileName(std::string_view typedName);
/// A column name as typed, made fit for the header: ";" becomes ",", empty becomes " ".
std::string headerColumnName(std::string_view typed);
/// The text of a new table: the header line and one row of blank cells, CR LF ended.
std::string newTableText(const std::vector<std::string>& columnNames);
/// One line of a directory listing: "2024-03-15  09:05  123 plan.csv".
std::string listingEntry(const LocalTime& modified, std::uintmax_t size, std::string_view name);

}  // namespace vorkal
