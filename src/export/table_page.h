#pragma once

#include <string>
#include <vector>

#include "core/work_files.h"
#include "model/work_table.h"
#include "ui/session.h"

namespace vorkal {

/// The work table converted to UTF-8, from which the pages are made.
inline constexpr const char* kUtf8WorkTable = workfiles::kUtf8WorkTable;
/// Converts the work table from the table's code page into kUtf8WorkTable; false when the
/// converter failed.
bool ConvertWorkTableToUtf8(Session& session);
/// The directory that keeps a copy of every table page.
inline constexpr const char* kPageDirectory = "htm_out";

/// The page's name for a saved table file: the name up to and including the dot of its
/// first ".csv", then "htm" ("f_1.csv" gives "f_1.htm"); a name without ".csv" gets ".htm".
std::string tablePageName(const std::string& tableFileName);

/// Which columns of the page are links: those named web_link (without regard to case).
/// `columnNames` are the trimmed names of the table's first row.
std::vector<bool> tablePageLinkColumns(const std::vector<std::string>& columnNames);

/// Appends the cells of one table row to `page` as page lines, each ended by CR LF:
/// "<tr>", the row-number cell, three lines per cell (numeric-looking cells aligned right;
/// cells of a link column, below the names row, as links when html::isSafeLinkTarget allows
/// them) and "</tr>". Cell texts are written trimmed, with "<", ">" and "&" escaped, an empty
/// one as one space.
void appendTablePageRow(std::string& page, int rowNumber, const Row& cells,
                        const std::vector<bool>& linkColumns);

/// Writes the open table as an HTML page in UTF-8 beside the saved table file
/// `archiveName` (see tablePageName), and a copy of it into kPageDirectory. The table is
/// converted to kUtf8WorkTable first; the column names are refilled with row 1 trimmed, in
/// the table's code page, and `tableName` becomes `archiveName`. Returns the failure, if any;
/// a page that cannot be made whole is not written at all.
std::optional<Failure> TablePageWriter(Session& session, const WorkTable& table,
                                       const std::string& archiveName);

}  // namespace vorkal
