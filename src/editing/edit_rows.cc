/*
 * Inserts empty rows below a row the user names, and deletes a range of rows outside the calendar.
 * InsertRows limits the answers to what the table can number, compares them with the free disk
 * space, and only then rewrites the table and updates the session state. DeleteRows leaves the
 * work to the shared DeleteAskedRows, passing refuseInsideCalendar as its check. Success leads to
 * the grid, anything else to the menu.
 */
#include "editing/edit_rows.h"

#include <algorithm>
#include <limits>

#include "core/cursor.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "grid/row_deletion.h"
#include "model/calendar.h"
#include "model/calendar_scan.h"
#include "platform/files.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {

namespace {

void refuseRowsBeyondTheDisk(Console& console, int rows, std::uint64_t fit) {
  console.printLine();
  console.printLine("---------------------------");
  console.printLine(std::to_string(rows) + " rows do not fit on the disk: at most " +
                    std::to_string(fit) + " rows fit.");
  console.printLine("Nothing was changed.");
  console.printLine();
  AnyKeyToContinue(console);
}

}  // namespace

FlowOutcome InsertRows(Session& s, WorkTable& table) {
  AppState& st = s.state;
  ViewBeforeOperation(s, table,
                      {"The table is available for viewing before inserting.",
                       "You finish viewing with the <Enter> key."});
  s.console.printLine();
  st.savedRow = promptNumber(s.console, "line number for (under) you insert = ");
  // The second question is asked only after a usable row number; otherwise the count is 0 and the
  // next line leaves.
  const int count = st.savedRow >= 1 ? promptNumber(s.console, "rows insert = ") : 0;
  if (st.savedRow <= 0 || count <= 0) return FlowOutcome::menu();

  const int rowsBefore = table.rowCount();
  // A row past the end means the last row: in a table of 10 rows, the answer 50 gives 10 and the
  // new rows start at 11. In an empty table it gives 0, so they start at row 1.
  const int under = std::min(st.savedRow, rowsBefore);
  // No more rows than a table can number; a full disk stops the writing at once.
  const int insert = std::min(count, std::numeric_limits<int>::max() - rowsBefore);
  // A mistyped count would otherwise fill the disk before the rewrite fails.
  if (const auto free = freeDiskSpace(".")) {
    // Counts the current size of the work table as well as the free space; a size that cannot be
    // read counts as 0.
    const std::uint64_t fit =
        emptyRowsThatFit(*free, fileSize(WorkTable::kFile).value_or(0), table.columnCount());
    // The whole request is refused rather than cut to what fits. This comes before
    // describeNextChange, so nothing is pending when the flow leaves.
    if (static_cast<std::uint64_t>(insert) > fit) {
      refuseRowsBeyondTheDisk(s.console, insert, fit);
      return FlowOutcome::menu();
    }
  }
  ProgressLine progress(s.console, s.clock, "inserting: rewriting", "MB", 1);
  table.describeNextChange(std::to_string(insert) + (insert == 1 ? " row" : " rows") +
                           " inserted below row " + std::to_string(under));
  const auto failure = table.replaceRows(
      under + 1, 0,
      [insert](WorkTableWriter& out) {
        // Stops at the first failed write instead of running through a count that may be in the
        // millions.
        for (int i = 0; i < insert && !out.failed(); ++i) out.writeEmptyRow();
      },
      &progress);
  progress.finish();
  if (failure) {
    ReportWriteFailure(s, *failure);
    return FlowOutcome::menu();
  }
  // Stores the limited row in place of the typed one, so that later views open on a row the table
  // has.
  st.savedRow = under;
  st.rowCount = table.rowCount();
  Cursor(st).toFirstColumn();
  return FlowOutcome::grid(under);
}

FlowOutcome DeleteRows(Session& s, WorkTable& table) {
  // Uses the same deletion as the calendar menu, with the opposite check: this one protects the
  // calendar's rows.
  constexpr DeletionFlow kEditMenu{true, promptNumber, refuseInsideCalendar};
  if (!DeleteAskedRows(s, table, kEditMenu).deleted) return FlowOutcome::menu();
  return FlowOutcome::grid(s.state.cursorRow);
}

}  // namespace vorkal
