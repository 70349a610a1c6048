#include "model/table_loading.h"

#include <algorithm>
#include <charconv>
#include <cstring>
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

// One pass over the table file writes the field file and the work table together: the work
// table holds the field texts of the field file in the same order, one item a line, so it
// is written as the fields go by instead of from a second read of the field file's copy.
// Only the completion of the last row waits for the column count.
class LoadingWriter {
 public:
  LoadingWriter()
      : fields_(kFieldFile, kLoadingFiles),
        // Rows take their size from the last line: the items are counted one by one.
        work_(WorkTable::kFile, 1, kLoadingFiles) {}

  // One line of the field file (line number, field number, the text as an item with its
  // double quotes made apostrophes), and the same text as the work table's next item.
  void add(const TableField& field) {
    if (field.line != line_) startLine(field.line);
    // The block has room for one more line of the longest field: nothing is checked.
    char* out = lines_.end();
    std::memcpy(out, lineHead_, sizeof lineHead_);  // a fixed size copies in two moves
    out = std::to_chars(out + lineHeadLength_, out + lineHeadLength_ + 12, field.field).ptr;
    *out++ = ',';
    *out++ = '"';
    char* const text = out;
    std::memcpy(text, field.text.data(), field.text.size());
    out += field.text.size();
    out[0] = '"';
    out[1] = '\r';
    out[2] = '\n';
    lines_.endAt(out + 3);
    // Quotes are rare and the texts short: an inline scan of the source finds them. Without
    // one the work item is copied from the source too (reading back bytes just copied would
    // stall on the copy's stores).
    const char* const source = field.text.data();
    const char* const sourceEnd = source + field.text.size();
    const char* quote = findByteInShort(source, sourceEnd, '"');
    if (quote == sourceEnd) {
      writeItem(field.text);
    } else {
      for (; quote != sourceEnd; quote = findByteInShort(quote + 1, sourceEnd, '"')) {
        text[quote - source] = '\'';
      }
      writeItem({text, field.text.size()});
    }
    if (lines_.size() >= kFlushAt) fields_.writeBehind(lines_);
  }

  // The field file in place; the failure reason, or an empty text.
  std::string commitFields() {
    fields_.write(lines_.view());
    return fields_.commit() ? std::string() : fields_.error();
  }

  // Completes the last row of `columnCount` cells and puts the work table in place.
  std::string commitWorkTable(int columnCount) {
    if (columnCount > 0) {
      // The work writer counts items, each a "row" of one.
      for (auto filled = work_.rowsWritten() % columnCount; filled != 0 && filled < columnCount;
           ++filled) {
        writeItem({});
      }
    }
    return work_.commit() ? std::string() : work_.error();
  }

  /// Where the work table's items start, for its row index.
  ItemMarks takeMarks() { return std::move(marks_); }

 private:
  // A line's fields come one after another: its number is formatted once.
  void startLine(int line) {
    line_ = line;
    char* const end = std::to_chars(lineHead_, lineHead_ + sizeof lineHead_ - 1, line).ptr;
    *end = ',';
    lineHeadLength_ = static_cast<std::size_t>(end + 1 - lineHead_);
  }

  void writeItem(std::string_view text) {
    marks_.beforeItem(work_.bytesWritten());
    work_.writeItem(text);
  }

  AtomicFileWriter fields_;
  WorkTableWriter work_;
  ItemMarks marks_;
  // Room for kFlushAt bytes and one line of a field of kItemLimit bytes.
  ByteBlock lines_{kFlushAt + kItemLimit + 64};
  int line_ = 0;
  char lineHead_[16] = {};  ///< the line number and its comma
  std::size_t lineHeadLength_ = 0;
};

// The copy of the field file is a second name of it: the field file is only ever replaced
// whole, never written in place. The old copy goes first, so that no file is renamed over
// it: some file systems flush a file that replaces another.
std::string linkFieldCopy() {
  removeFile(kFieldCopyFile);
  return linkOrCopyFile(kFieldFile, kFieldCopyFile);
}

LoadResult loadedAsEmpty(std::string failure) {
  WorkTable::create(0, [](WorkTableWriter&) {});
  return {0, std::move(failure), {}};
}

}  // namespace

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
  if (failure.empty()) failure = linkFieldCopy();
  if (failure.empty()) failure = out.commitWorkTable(columnCount);
  if (!failure.empty()) return loadedAsEmpty(failure);
  return {columnCount, {}, out.takeMarks()};
}

}  // namespace vorkal
