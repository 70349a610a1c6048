#pragma once

#include <optional>
#include <string>
#include <vector>

#include "grid/row_commands.h"
#include "model/work_table.h"
#include "ui/session.h"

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

/// How one of the row deletions reads its range and which ranges it refuses; the rest of
/// the flow (DeleteAskedRows) is the same for all of them.
struct DeletionFlow {
  /// Whether the backup's name is printed once the backup is written.
  bool announceBackup = true;
  /// Reads a typed row number after its prompt (promptNumber or promptRoundedNumber).
  int (*readRow)(Console& console, const std::string& prompt) = nullptr;
  /// Tells the user why a range is refused and waits for a key, which it returns; nullopt
  /// when the range may be deleted.
  std::optional<std::string> (*refuse)(Session& session, WorkTable& table,
                                       RowRange range) = nullptr;
};

/// What became of a deletion that DeleteAskedRows ran.
struct DeletionOutcome {
  bool deleted = false;
  /// The key pressed at the wait of a refusal; nullopt when nothing was refused.
  std::optional<std::string> refusalKey;
};

/// The one flow of every row deletion: shows the table in a view-only grid from `savedRow`,
/// writes the backup, asks for the range, holds it within the table (deletionRange), lets
/// `flow` refuse it and deletes it. Cancels silently on a failed backup or a range below
/// row 2.
DeletionOutcome DeleteAskedRows(Session& session, WorkTable& table, const DeletionFlow& flow);

/// Refuses, with its message and wait, a range that touches a calendar's marker row or date
/// rows (rangeTouchesCalendar).
std::optional<std::string> refuseInsideCalendar(Session& session, WorkTable& table, RowRange range);

/// "d": the deletion of the grid; typed rows are rounded as in the line jump. Ends the
/// browser when the user pressed "9" at the refusal's wait.
AfterCommand DeleteRowsFromGrid(Session& session, WorkTable& table);

/// Shows the notice lines, waits for a key, then opens the grid on `savedRow`, view-only,
/// so that the user can look at the table before an operation.
void ViewBeforeOperation(Session& session, WorkTable& table,
                         const std::vector<std::string>& notice);

/// Writes the table to the file `name` as the backup that every deletion makes first;
/// false, after telling the user why, when it could not be written.
bool WriteBackup(Session& session, WorkTable& table, const std::string& name);

/// Deletes rows `start` to `end` (within the table, `start` > 1) and sets the row count and
/// the cursor: on `start`, or on the last row when the deletion reached the end. False,
/// after telling the user why, when the rewrite failed and nothing changed.
bool DeleteRowRange(Session& session, WorkTable& table, int start, int end);

/// Prints the refusal of a deletion inside the calendar and waits for a key; returns it.
std::string ShowCalendarDeletionRefusal(Session& session);

}  // namespace vorkal
