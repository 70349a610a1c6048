#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/work_table_items.h"
#include "ui/session.h"

namespace vorkal {

/// The directory in which the word-index program works, and the one it reads pages from.
inline constexpr const char* kIndexDirectory = "wordmill";
inline constexpr const char* kIndexInput = "wordmill/htm_in";

/// The document of one row for its index page: for every column a "row =" caption line, a
/// "col =" line with the column's name, a line of two spaces when `blankAfterCaption`, then
/// the cell's document lines.
std::vector<std::string> rowDocument(int rowNumber, const Row& cells,
                                     const std::vector<std::string>& columnNames,
                                     bool blankAfterCaption);

/// The name of a row's index page: "f_" + the row number in five digits + ".htm".
std::string indexPageName(int rowNumber);
/// True for a name that indexPageName gives (five or more digits): the pages a hand-off
/// removes from kIndexInput before it writes its own.
bool isIndexPageName(std::string_view name);

/// Starts the removal, off the user's path, of the pages that hand-offs of programs that
/// have ended since set aside and did not remove.
void RemoveLeftoverIndexPages();

/// The name the word-index program is started under: "zez." + the site address in its name
/// form (see siteNameForm) + the system's program ending.
std::string indexStartName(const std::string& siteAddress);

/// Hands the open table to the word-index program: the table converted to UTF-8, one page
/// per row and one for the calendar into kIndexInput (emptied first), then the program
/// (the last of the working directory's "wordmill_*" programs, listed in workfiles::kIndexPrograms)
/// copied to its start name and started in kIndexDirectory without waiting. Returns true
/// after the results screen and a key: the program ends then. Returns false when the pages
/// could not be made, after saying why.
bool IndexHandOff(Session& session, int columnCount);

}  // namespace vorkal
