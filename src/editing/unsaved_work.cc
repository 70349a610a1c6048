/*
 * Runs before a table is loaded, since loading replaces the work table: changes an earlier run
 * left there are exported to an archive file, and the result tells the caller whether loading may
 * go on.
 */
#include "editing/unsaved_work.h"

#include "core/file_names.h"
#include "core/text.h"
#include "core/time_stamp.h"
#include "model/export_csv.h"
#include "model/unsaved_changes.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {

bool KeepUnsavedChanges(Session& s) {
  Console& console = s.console;
  const auto unsaved = findUnsavedChanges();
  if (!unsaved) {
    forgetUnsavedChanges();  // marks of a change that never took effect
    return true;
  }
  const std::string tableName =
      "\"" + shownFileName(unsaved->tableName, s.state.codePageNumber()) + "\"";
  const std::string keptAs = freeArchiveName(s.clock);
  ExportResult kept;
  {
    // Nothing is loaded into this table: its rows are those the earlier run left in the work
    // files, read with the column count found beside them.
    WorkTable table(unsaved->columnCount);
    ProgressLine progress(console, s.clock, "saving", "rows");
    kept = ExportCsv(table, keptAs, &progress);
    progress.finish();
  }
  console.printLine();
  if (kept.failure) {
    // A loading would replace the work table: the program ends before one can.
    console.printLine("The unsaved changes of " + tableName +
                      " could not be kept: " + kept.failure->detail);
    if (const std::string hint = writeFailureHint(*kept.failure); !hint.empty()) {
      console.printLine(hint);
    }
    console.printLine("They stay in the work files until the next start.");
    ContinueToEnd(console);
    return false;
  }
  // Cleared only after the export succeeded: on the failure path above the marks stay, so the next
  // start can find the changes again.
  forgetUnsavedChanges();
  console.printLine("The unsaved changes of " + tableName + " were kept as \"" + keptAs + "\".");
  AnyKeyToContinue(console);
  return true;
}

}  // namespace vorkal
