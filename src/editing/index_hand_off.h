#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "model/work_table_items.h"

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

/// The name the word-index program is started under: "zez." + the site address in its name
/// form (see siteNameForm) + the system's program ending.
std::string indexStartName(const std::string& siteAddress);

/// Lists the working directory's word-index programs (files named "wordmill_*" that can be
/// run), sorted by name, into "exe_files.txt" and returns the last one read back from it;
/// empty when there is none.
std::string FindIndexProgram();
/// FindIndexProgram for a caller that has listed the working directory's word-index programs
/// already (in any order).
std::string RecordIndexPrograms(std::vector<std::string> programs);
/// What says why a file "wordmill_*" of the working directory cannot serve as the word-index
/// program: "NAME is not executable (it lacks the execute permission)" for the first such
/// file by name that cannot be run; empty when there is none.
std::string UnrunnableIndexProgramNote();

/// Hands the open table to the word-index program: the table converted to UTF-8, one page
/// per row and one for the calendar into kIndexInput (emptied first), then the program
/// (the last of the working directory's "wordmill_*" programs, listed in "exe_files.txt")
/// copied to its start name and started in kIndexDirectory without waiting. Ends the
/// program after the results screen; returns only when the pages could not be made, after
/// saying why.
void IndexHandOff(Session& session, int columnCount);

}  // namespace vorkal
