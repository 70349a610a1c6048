#include "editing/load_table.h"

#include "core/progress_line.h"
#include "core/text.h"
#include "core/write_failure.h"
#include "model/table_loading.h"

namespace vorkal {
namespace {

void setColumnCount(AppState& state, int columnCount) {
  state.columnCount = columnCount;
  state.columnNames.assign(static_cast<std::size_t>(columnCount), {});
  state.columnWidths.assign(static_cast<std::size_t>(columnCount), {});
}

}  // namespace

ItemMarks LoadTable(Session& s) {
  AppState& state = s.state;
  state.tableName = lowerAscii(state.chosenTable);
  readConsoleSize(s);
  state.rowNumberWidth = 7;

  const std::string file =
      state.chosenFile.empty() ? resolveTableFile(state.chosenTable) : state.chosenFile;
  ProgressLine progress(s.console, s.clock, "loading", "MB");
  LoadResult loaded = LoadTableFile(file, &progress);
  progress.finish();
  if (loaded.failure) {
    ReportPartialWriteFailure(s, *loaded.failure,
                              "The table file is unchanged; it is opened as an empty table.");
  }
  setColumnCount(state, loaded.columnCount);
  return std::move(loaded.marks);
}

}  // namespace vorkal
