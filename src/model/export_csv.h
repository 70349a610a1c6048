#pragma once

#include <string>

#include "core/session.h"

namespace vorkal {

/// Writes the work table as a table file named `target` (replacing it): every row as
/// `columnCount` cells separated by ";", ended by CR LF. Returns the number of rows
/// written, row 1 included; -1 when the file could not be written, after the message has
/// been shown, and `target` is then unchanged.
int ExportCsv(Session& session, const std::string& target);

}  // namespace vorkal
