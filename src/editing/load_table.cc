#include "editing/load_table.h"

#include "core/text.h"
#include "model/table_loading.h"
#include "model/unsaved_changes.h"
#include "ui/progress_line.h"
#include "ui/prompts.h"
#include "ui/write_failure.h"

namespace vorkal {
namespace {

void setColumnCount(AppState& state, int columnCount) {
  state.columnCount = columnCount;
  state.columnNames.assign(static_cast<std::size_t>(columnCount), {});
  state.columnWidths.assign(static_cast<std::size_t>(columnCount), {});
}

// A cell cut at loading loses its end at the next save: the user hears of it first.
void reportCutCells(Session& s, const LoadResult& loaded) {
  s.console.printLine(std::to_string(loaded.cutCells) + " cell(s) longer than " +
                      std::to_string(kItemLimit) + " bytes were cut (first: row " +
                      std::to_string(loaded.firstCutRow) + ", column " +
                      std::to_string(loaded.firstCutColumn) + "); the table file is unchanged.");
  s.console.printLine();
  AnyKeyToContinue(s.console);
}

}  // namespace

ItemMarks LoadTable(Session& s) {
  AppState& state = s.state;
  state.tableName = lowerAscii(state.chosenTable);
  readConsoleSize(s);
  state.rowNumberWidth = 7;

  const std::string file =
      state.chosenFile.empty() ? resolveTableFile(state.chosenTable) : state.chosenFile;
  // A table is loaded once a run, after the start has kept what an earlier run left
  // unsaved: the work table that is now replaced holds nothing unsaved.
  forgetUnsavedChanges();
  ProgressLine progress(s.console, s.clock, "loading", "MB");
  LoadResult loaded = LoadTableFile(file, state.codePageNumber(), &progress);
  progress.finish();
  if (loaded.failure) {
    ReportPartialWriteFailure(s, *loaded.failure,
                              "The table file is unchanged; it is opened as an empty table.");
  }
  setColumnCount(state, loaded.columnCount);
  if (loaded.cutCells > 0) reportCutCells(s, loaded);
  return std::move(loaded.marks);
}

}  // namespace vorkal
