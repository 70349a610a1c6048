#include "model/table_loading.h"

#include <algorithm>
#include <vector>

#include "core/text.h"
#include "model/table_file.h"
#include "model/work_table.h"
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
  return WorkTable::create(columnCount, [columnCount](WorkTableWriter& out) {
    WorkTableReader in(kFieldCopyFile);
    while (columnCount > 0 && !in.atEnd()) {
      for (int column = 0; column < columnCount; ++column) {
        in.readItem();  // line number
        in.readItem();  // field number
        out.writeItem(in.readItem());
      }
    }
  });
}

LoadResult loadedAsEmpty(std::string failure) {
  WorkTable::create(0, [](WorkTableWriter&) {});
  return {0, std::move(failure)};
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

LoadResult LoadTableFile(const std::string& tablePath) {
  std::string failure;
  const int columnCount = writeFieldFile(tablePath, failure);
  if (columnCount < 0) return loadedAsEmpty(failure);
  failure = copyFile(kFieldFile, kFieldCopyFile);
  if (failure.empty()) failure = writeWorkTable(columnCount);
  if (!failure.empty()) return loadedAsEmpty(failure);
  return {columnCount, {}};
}

}  // namespace vorkal
