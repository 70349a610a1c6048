#pragma once

#include <string>

#include "model/work_table.h"

namespace vorkal {

/// What ExportCsv did: the rows written, or why nothing was.
struct ExportResult {
  int lines = 0;  ///< rows written, row 1 included
  std::optional<Failure> failure;
};

/// Writes the work table as a table file named `target` (replacing it): every row as its
/// cells separated by ";", ended by CR LF. On a failure `target` is unchanged.
/// `progress`, when given, follows the rows.
ExportResult ExportCsv(WorkTable& table, const std::string& target, Progress* progress = nullptr);

}  // namespace vorkal
