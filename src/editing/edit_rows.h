#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace vorkal {

/// Shows the notice lines, waits for a key, then opens the grid on `savedRow` with `label`
/// in `editMode`, so that the user can look at the table before an operation.
void ViewBeforeOperation(Session& session, const std::string& label,
                         const std::vector<std::string>& notice);

/// Inserts empty rows under a row the user names, then opens the grid on that row.
void InsertRows(Session& session);

/// Deletes a range of rows the user names, after a backup; refuses a range that touches
/// the calendar's marker row or date rows.
void DeleteRows(Session& session);

/// True when a row numbered `start` to `end`, at or below a calendar marker row, is that
/// marker row or starts with a year: such rows belong to the calendar.
bool rangeTouchesCalendar(int start, int end, int columnCount);

/// Prints the refusal of a deletion inside the calendar and waits for a key; returns it.
std::string ShowCalendarDeletionRefusal(Session& session);

}  // namespace vorkal
