#pragma once

#include <string>

#include "core/session.h"
#include "model/work_table.h"

namespace vorkal {

/// "b": announces a backup of the table as "f_" + time stamp + ".csv", waits for a key and
/// writes it.
void BackupFromGrid(Session& session, WorkTable& table);

/// "d": lets the user look through the table in a view-only grid, writes a backup, asks for
/// a range of rows and deletes it unless it touches a calendar's marker row or date rows.
/// Returns "9" when the user pressed it at the refusal's wait, so that the browser ends;
/// an empty text otherwise.
std::string DeleteRowsFromGrid(Session& session, WorkTable& table);

/// Prints the refusal of a deletion inside the calendar and waits for a key; returns it.
std::string ShowCalendarDeletionRefusal(Session& session);

}  // namespace vorkal
