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

std::string resolveTableFile(const std::string& chosen, int duplicate) {
  if (chosen.empty()) return chosen;
  const std::string wanted = lowerAscii(chosen);
  std::vector<std::string> others;
  bool exact = false;
  for (const auto& name : listFiles(".")) {
    if (name == chosen) {
      exact = true;
    } else if (lowerAscii(name) == wanted) {
      others.push_back(name);
    }
  }
  std::sort(others.begin(), others.end());
  if (exact) others.insert(others.begin(), chosen);
  if (others.empty()) return chosen;
  return others[static_cast<std::size_t>(
      std::clamp(duplicate, 0, static_cast<int>(others.size()) - 1))];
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
