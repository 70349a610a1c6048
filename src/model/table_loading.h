#pragma once

#include <string>

#include "core/progress.h"
#include "core/work_files.h"
#include "model/work_table.h"

namespace vorkal {

/// The field file of the loading, and the copy from which the work table is built.
inline constexpr const char* kFieldFile = workfiles::kLoadFields;
inline constexpr const char* kFieldCopyFile = workfiles::kLoadFieldsCopy;

/// What loading a table file gave.
struct LoadResult {
  int columnCount = 0;             ///< the field count of the table file's last line
  std::optional<Failure> failure;  ///< why a work file could not be written
  ItemMarks marks;                 ///< where the work table's items start (none after a failure)
  int cutCells = 0;                ///< fields longer than kItemLimit bytes, cut to fit an item
  int firstCutRow = 0;  ///< where the first of them stands in the work table (0 when none)
  int firstCutColumn = 0;
};

/// Turns the table file at `tablePath` into the work table, and writes the field file and
/// its copy (the work table holds the field file's texts, in rows). A table file that cannot be
/// opened loads as an empty table (no columns). When a work file cannot be written, the work table
/// is left empty, so that an old one never passes for the new table; the table file itself is never
/// written.
/// A field longer than kItemLimit bytes is cut between two characters of `codePage` (0: every
/// byte a character); the result counts the cut fields.
/// `progress`, when given, follows the reading of the table file in megabytes.
LoadResult LoadTableFile(const std::string& tablePath, int codePage = 0,
                         Progress* progress = nullptr);

/// The file in the current directory that the table name `chosen` stands for. Names that
/// differ from it only in case are candidates too: `chosen` itself first when it exists,
/// then the others in byte order; `duplicate` picks among them (0 the first), so that
/// listed entries that read alike each open their own file. `chosen` when nothing matches.
std::string resolveTableFile(const std::string& chosen, int duplicate = 0);

}  // namespace vorkal
