#include "model/table_loading.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/text.h"
#include "model/table_file.h"
#include "model/work_table.h"
#include "platform/byte_scan.h"
#include "platform/files.h"

namespace vorkal {

namespace {

// Loading's work files can always be made again from the table file, so none of them waits
// for the disk.
constexpr Durability kLoadingFiles = Durability::noFlush;
constexpr std::size_t kFlushAt = 1 << 18;

// Writes the field file; returns the field count of the last line (0 for no line), or -1
// with `failure` set when the file could not be written.
int writeFieldFile(const std::string& tablePath, std::string& failure) {
  TableFileReader in(tablePath);
  AtomicFileWriter out(kFieldFile, kLoadingFiles);
  TableField field;
  std::string lines;
  lines.reserve(kFlushAt + kItemLimit + 64);
  int lastLineFields = 0;
  while (in.next(field)) {
    appendFieldFileLine(lines, field.line, field.field, field.text);
    if (lines.size() >= kFlushAt) {
      out.write(lines);
      lines.clear();
    }
    lastLineFields = field.field;
  }
  out.write(lines);
  if (!out.commit()) {
    failure = out.error();
    return -1;
  }
  return lastLineFields;
}

// Builds the work table from the field file's copy: the field texts in file order, cut into
// rows of `columnCount` cells; the last row is completed with empty cells.
std::string writeWorkTable(int columnCount) {
  return WorkTable::create(
      columnCount,
      [columnCount](WorkTableWriter& out) {
        WorkTableReader in(kFieldCopyFile);
        std::string text;
        while (columnCount > 0 && !in.atEnd()) {
          for (int column = 0; column < columnCount; ++column) {
            in.skipItem();  // line number
            in.skipItem();  // field number
            in.readItem(text);
            out.writeItem(text);
          }
        }
      },
      kLoadingFiles);
}

LoadResult loadedAsEmpty(std::string failure) {
  WorkTable::create(0, [](WorkTableWriter&) {});
  return {0, std::move(failure)};
}

}  // namespace

void appendFieldFileLine(std::string& out, int line, int field, std::string_view text) {
  char number[16];
  out.append(number, std::to_chars(number, number + sizeof number, line).ptr);
  out.push_back(',');
  out.append(number, std::to_chars(number, number + sizeof number, field).ptr);
  out.append(",\"");
  const std::size_t start = out.size();
  out.append(text);
  char* const end = out.data() + out.size();
  for (char* quote = findByte(out.data() + start, end, '"'); quote != end;
       quote = findByte(quote + 1, end, '"')) {
    *quote = '\'';
  }
  out.append("\"\r\n");
}

std::string fieldFileLine(int line, int field, std::string_view text) {
  std::string out;
  appendFieldFileLine(out, line, field, text);
  out.resize(out.size() - 2);
  return out;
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
  failure = copyFile(kFieldFile, kFieldCopyFile, kLoadingFiles);
  if (failure.empty()) failure = writeWorkTable(columnCount);
  if (!failure.empty()) return loadedAsEmpty(failure);
  return {columnCount, {}};
}

}  // namespace vorkal
