#pragma once

#include <functional>

#include "core/session.h"
#include "model/work_table_items.h"

namespace vorkal {

/// Decides what is written for one row read from the work table: `row` (numbered from 1)
/// may be written as it is, changed, dropped, or surrounded by other rows.
using RowRewrite = std::function<void(int rowNumber, Row& row, WorkTableWriter& out)>;
/// Writes what comes after the last row; `rowsRead` rows were read.
using RewriteEnd = std::function<void(int rowsRead, WorkTableWriter& out)>;

/// The way every change of the table is made: streams wrk_01.txt row by row into
/// wrk_03.txt through `rewrite`, then puts wrk_03.txt in place of wrk_01.txt. The new
/// version is complete on disk before it replaces the old one. Returns the number of rows
/// read, or -1 when the new version could not be written; the message has then been shown
/// and wrk_01.txt is unchanged.
int RewriteWorkTable(Session& session, const RowRewrite& rewrite, const RewriteEnd& end = {});

/// Shows that a file could not be written, and waits for a key.
void ReportWriteFailure(Session& session, const std::string& reason);

}  // namespace vorkal
