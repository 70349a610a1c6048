#include "model/table_loading.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "model/rewrite_work_table.h"
#include "model/table_file.h"
#include "model/work_table_items.h"
#include "platform/files.h"

namespace vorkal {

namespace {

// Writes the field file; returns the field count of the last line (0 for no line), or -1
// with `failure` set when the file could not be written.
int writeFieldFile(const std::string& tablePath, std::string& failure) {
  TableFileReader in(tablePath);
  AtomicFileWriter out(kFieldFile);
  TableField field;
  int lastLineFields = 0;
  while (in.next(field)) {
    out.writeLine(fieldFileLine(field.line, field.field, field.text));
    lastLineFields = field.field;
  }
  if (!out.commit()) {
    failure = out.error();
    return -1;
  }
  return lastLineFields;
}

// Builds the work table from the field file's copy: the field texts in file order, cut into
// rows of `columnCount` cells; the last row is completed with empty cells.
std::string writeWorkTable(int columnCount) {
  WorkTableReader in(kFieldCopyFile);
  WorkTableWriter out(kWorkTableFile);
  while (columnCount > 0 && !in.atEnd()) {
    for (int column = 0; column < columnCount; ++column) {
      in.readItem();  // line number
      in.readItem();  // field number
      out.writeItem(in.readItem());
    }
  }
  return out.commit() ? std::string() : out.error();
}

void setColumnCount(AppState& state, int columnCount) {
  state.columnCount = columnCount;
  state.columnNames.assign(static_cast<std::size_t>(columnCount), {});
  state.columnWidths.assign(static_cast<std::size_t>(columnCount), {});
}

// A work file could not be written: the old working copy must not pass for the new table,
// so the table opens empty.
void loadAsEmpty(Session& s, const std::string& failure) {
  ReportWriteFailure(s, failure);
  setColumnCount(s.state, 0);
  removeFile(kWorkTableFile);
  writeFileAtomically(kWorkTableFile, {});
}

}  // namespace

std::string fieldFileLine(int line, int field, std::string_view text) {
  std::string cell(text);
  std::replace(cell.begin(), cell.end(), '"', '\'');
  return std::to_string(line) + "," + std::to_string(field) + "," + quotedItem(cell);
}

std::string resolveTableFile(const std::string& chosen) {
  if (chosen.empty() || fileExists(chosen)) return chosen;
  const std::string wanted = lowerAscii(chosen);
  std::vector<std::string> matches;
  for (const auto& name : listFiles(".")) {
    if (lowerAscii(name) == wanted) matches.push_back(name);
  }
  if (matches.empty()) return chosen;
  // Several names may differ only in case; the same one is taken every time.
  return *std::min_element(matches.begin(), matches.end());
}

void LoadTable(Session& s) {
  AppState& state = s.state;
  state.tableName = lowerAscii(state.chosenTable);
  const ConsoleSize size = s.console.size();
  state.consoleColumns = size.columns;
  state.consoleRows = size.rows;
  state.rowNumberWidth = 7;

  std::string failure;
  const int columnCount = writeFieldFile(resolveTableFile(state.chosenTable), failure);
  if (columnCount < 0) {
    loadAsEmpty(s, failure);
    return;
  }
  setColumnCount(state, columnCount);

  failure = copyFile(kFieldFile, kFieldCopyFile);
  if (failure.empty()) failure = writeWorkTable(columnCount);
  if (!failure.empty()) loadAsEmpty(s, failure);
}

}  // namespace vorkal
