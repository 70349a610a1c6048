#include "model/table_loading.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/text.h"
#include "model/table_file.h"
#include "model/work_table.h"
#include "platform/files.h"

namespace vorkal {

namespace {

// Loading's work files can always be made again from the table file, so none of them waits
// for the disk.
constexpr Durability kLoadingFiles = Durability::noFlush;
constexpr std::size_t kFlushAt = 1 << 18;

// One pass over the table file writes the field file and the work table together: the work
// table holds the field texts of the field file in the same order, one item a line, so it
// is written as the fields go by instead of from a second read of the field file's copy.
// Only the completion of the last row waits for the column count.
class LoadingWriter {
 public:
  LoadingWriter()
      : fields_(kFieldFile, kLoadingFiles),
        // Rows take their size from the last line: the items are counted one by one.
        work_(WorkTable::kFile, 1, kLoadingFiles) {
    lines_.reserve(kFlushAt + kItemLimit + 64);
  }

  void add(const TableField& field) {
    appendFieldFileLine(lines_, field.line, field.field, field.text);
    // The text as the field file holds it: its quotes made apostrophes.
    const std::size_t textEnd = lines_.size() - 3;  // before the quote and CR LF
    work_.writeItem(
        std::string_view(lines_).substr(textEnd - field.text.size(), field.text.size()));
    if (lines_.size() >= kFlushAt) {
      fields_.write(lines_);
      lines_.clear();
    }
  }

  // The field file in place; the failure reason, or an empty text.
  std::string commitFields() {
    fields_.write(lines_);
    return fields_.commit() ? std::string() : fields_.error();
  }

  // Completes the last row of `columnCount` cells and puts the work table in place.
  std::string commitWorkTable(int columnCount) {
    if (columnCount > 0) {
      const auto cut = work_.rowsWritten() % columnCount;
      if (cut != 0) work_.writeEmptyItems(columnCount - static_cast<int>(cut));
    }
    return work_.commit() ? std::string() : work_.error();
  }

 private:
  AtomicFileWriter fields_;
  WorkTableWriter work_;
  std::string lines_;
};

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
  // Quotes are rare: memchr finds them.
  for (std::size_t at = out.find('"', start); at != std::string::npos; at = out.find('"', at + 1)) {
    out[at] = '\'';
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
  forEachFile(".", [&](const std::string& name) {
    if (name == chosen) {
      exact = true;
    } else if (name.size() == wanted.size() && lowerAscii(name) == wanted) {
      others.push_back(name);
    }
  });
  std::sort(others.begin(), others.end());
  if (exact) others.insert(others.begin(), chosen);
  if (others.empty()) return chosen;
  return others[static_cast<std::size_t>(
      std::clamp(duplicate, 0, static_cast<int>(others.size()) - 1))];
}

LoadResult LoadTableFile(const std::string& tablePath, ProgressLine* progress) {
  TableFileReader in(tablePath);
  LoadingWriter out;
  TableField field;
  int columnCount = 0;  // the field count of the last line
  const auto megabytes = [](std::uint64_t bytes) { return static_cast<std::int64_t>(bytes >> 20); };
  const std::int64_t size = progress ? megabytes(fileSize(tablePath).value_or(0)) : 0;
  while (in.next(field)) {
    out.add(field);
    columnCount = field.field;
    if (progress) progress->update(megabytes(in.position()), size);
  }
  std::string failure = out.commitFields();
  if (failure.empty()) failure = copyFile(kFieldFile, kFieldCopyFile, kLoadingFiles);
  if (failure.empty()) failure = out.commitWorkTable(columnCount);
  if (!failure.empty()) return loadedAsEmpty(failure);
  return {columnCount, {}};
}

}  // namespace vorkal
