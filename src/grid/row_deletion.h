#pragma once

#include <optional>
#include <string>

#include "core/session.h"
#include "grid/row_commands.h"
#include "model/work_table.h"

namespace vorkal {

/// A range of rows, first and last included.
struct RowRange {
  int start = 0;
  int end = 0;
};

/// The rows a typed deletion range removes from a table of `rowCount` rows: a start or an end
/// beyond the last row stands for the last row. Nullopt when nothing is to be deleted: an end
/// before the start, a start of 1 or below, or a range that holding it within the table
/// brings to row 1 (a table of column names alone): the column names are never deleted.
std::optional<RowRange> deletionRange(int start, int end, int rowCount);

/// "b": announces a backup of the table as "f_" + time stamp + ".csv", waits for a key and
/// writes it.
void BackupFromGrid(Session& session, WorkTable& table);

/// "d": lets the user look through the table in a view-only grid, writes a backup, asks for
/// a range of rows and deletes it unless it touches a calendar's marker row or date rows.
/// Ends the browser when the user pressed "9" at the refusal's wait.
AfterCommand DeleteRowsFromGrid(Session& session, WorkTable& table);

/// Writes the table to `archiveName` as the backup that every deletion makes first; false,
/// after telling the user why, when it could not be written.
bool WriteBackup(Session& session, WorkTable& table);

/// Deletes rows `start` to `end` (within the table, `start` > 1) and sets the row count and
/// the cursor: on `start`, or on the last row when the deletion reached the end. False,
/// after telling the user why, when the rewrite failed and nothing changed.
bool DeleteRowRange(Session& session, WorkTable& table, int start, int end);

/// Prints the refusal of a deletion inside the calendar and waits for a key; returns it.
std::string ShowCalendarDeletionRefusal(Session& session);

}  // namespace vorkal
