#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace vorkal {

/// The field file of the loading, and the copy from which the work table is built.
inline constexpr const char* kFieldFile = "f_12_1.txt";
inline constexpr const char* kFieldCopyFile = "f_14_1.txt";

/// Loads the table file `chosenTable` into the work table wrk_01.txt and sets `tableName`,
/// the console size, `rowNumberWidth`, `columnCount` and the per-column arrays; the grid is
/// not opened. A table file that cannot be opened loads as an empty table (`columnCount`
/// 0, empty wrk_01.txt). When a work file cannot be written, the message is shown and the
/// table loads as empty too; the table file itself is never written.
void LoadTable(Session& session);

/// The name of the table file `chosen` in the current directory: `chosen` itself when it
/// exists, else a file whose name equals it without regard to case, else `chosen`.
std::string resolveTableFile(const std::string& chosen);

/// One line of the field file: the line and field numbers and the field's text as an
/// item, with every double quote turned into an apostrophe.
std::string fieldFileLine(int line, int field, std::string_view text);

}  // namespace vorkal
