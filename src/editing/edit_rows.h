#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "grid/row_deletion.h"
#include "model/work_table.h"

namespace vorkal {

/// Shows the notice lines, waits for a key, then opens the grid on `savedRow`, view-only,
/// so that the user can look at the table before an operation.
void ViewBeforeOperation(Session& session, WorkTable& table,
                         const std::vector<std::string>& notice);

/// The common start of the two range deletions of the edit menu: shows the table
/// view-only, writes the backup (naming it when `announceBackup`), and asks for the range.
/// Nothing when the backup failed or the answer is no range below row 1 (see deletionRange).
std::optional<RowRange> AskDeletionRange(Session& session, WorkTable& table, bool announceBackup);

/// Inserts empty rows under a row the user names, then opens the grid on that row.
void InsertRows(Session& session, WorkTable& table);

/// Deletes a range of rows the user names, after a backup; refuses a range that touches
/// the calendar's marker row or date rows.
void DeleteRows(Session& session, WorkTable& table);

}  // namespace vorkal
