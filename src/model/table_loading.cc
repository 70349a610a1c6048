#include "model/table_loading.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <future>
#include <vector>

#include "core/text.h"
#include "model/cell_text.h"
#include "model/table_file.h"
#include "model/work_table.h"
#include "platform/file_disposal.h"
#include "platform/files.h"

namespace vorkal {

namespace {

// Loading's work files can always be made again from the table file, so none of them waits
// for the disk.
constexpr Durability kLoadingFiles = Durability::noFlush;

// Loading reads the table file twice, side by side on two cores: one pass writes the field
// file, the other the work table, which holds the same texts, one item a line. Each pass
// formats into a block of its own and writes it from the core that made it; blocks handed
// between cores cost more in moved cache lines than the second parse of the table file.

// The field file: one line a field (line number, field number, the text as an item with its
// double quotes made apostrophes).
class FieldFilePass {
 public:
  FieldFilePass() : file_(kFieldFile, kLoadingFiles) {}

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
    if (field.quoted) cleanCellTextInPlace(text, field.text.size());
    if (lines_.size() >= kFlushAt) {
      file_.write(lines_.view());
      lines_.clear();
    }
  }

  // The field file in place; the failure, if any.
  std::optional<Failure> commit() {
    file_.write(lines_.view());
    if (file_.commit()) return std::nullopt;
    return file_.failure();
  }

 private:
  // A line's fields come one after another: its number is formatted once.
  void startLine(int line) {
    line_ = line;
    char* const end = std::to_chars(lineHead_, lineHead_ + sizeof lineHead_ - 1, line).ptr;
    *end = ',';
    lineHeadLength_ = static_cast<std::size_t>(end + 1 - lineHead_);
  }

  AtomicFileWriter file_;
  // Room for kFlushAt bytes and one line of a field of kItemLimit bytes.
  ByteBlock lines_{kFlushAt + kItemLimit + 64};
  int line_ = 0;
  char lineHead_[16] = {};  ///< the line number and its comma
  std::size_t lineHeadLength_ = 0;
};

// The work table: the texts of the field file, each an item, rows taking their size from the
// last line's field count.
class WorkTablePass {
 public:
  WorkTablePass() : work_(WorkTable::kFile, 1, kLoadingFiles) {}

  void add(const TableField& field) {
    // Rows are as long as the last line; the marks take them as long as the first, and
    // do for every table whose lines are alike.
    if (field.field == 1 && marks_.itemCount > 0 && marks_.rowLength == 0) {
      marks_.setRowLength(marks_.itemCount);
    }
    const bool firstCell =
        marks_.itemCount == 0 || (marks_.rowLength > 0 && marks_.itemCount % marks_.rowLength == 0);
    marks_.beforeItem(work_.bytesWritten());
    std::string_view item = field.text;
    char text[kItemLimit];
    if (field.quoted) {
      std::memcpy(text, field.text.data(), field.text.size());
      cleanCellTextInPlace(text, field.text.size());
      item = {text, field.text.size()};
    }
    work_.writeItem(item);
    if (firstCell) marks_.calendar.add(item);
  }

  // Completes the last row of `columnCount` cells.
  void complete(int columnCount) {
    // The writer counts items, each a "row" of one.
    for (auto filled = columnCount > 0 ? work_.rowsWritten() % columnCount : 0;
         filled != 0 && filled < columnCount; ++filled) {
      add({});
    }
  }

  // Puts the work table in place; the failure, if any.
  std::optional<Failure> commit() {
    if (work_.commit()) return std::nullopt;
    return work_.failure();
  }

  /// Where the work table's items start, for its row index.
  ItemMarks takeMarks() { return std::move(marks_); }

 private:
  WorkTableWriter work_;
  ItemMarks marks_;
};

// The copy of the field file is a second name of it: the field file is only ever replaced
// whole, never written in place. The old copy goes first, so that no file is renamed over
// it: some file systems flush a file that replaces another.
std::optional<Failure> linkFieldCopy() {
  removeFile(kFieldCopyFile);
  return linkOrCopyFile(kFieldFile, kFieldCopyFile);
}

LoadResult loadedAsEmpty(std::optional<Failure> failure) {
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

LoadResult LoadTableFile(const std::string& tablePath, int codePage, Progress* progress) {
  // The old field file, its copy and the old work table are freed while the table loads,
  // instead of by the renames and removals that would drop their last names.
  FileDisposal oldFiles;
  oldFiles.moveAside(kFieldCopyFile);
  oldFiles.moveAside(kFieldFile);
  oldFiles.moveAside(WorkTable::kFile);
  oldFiles.removeAside();
  // The work table's pass runs on a second thread; the field file's, with the progress line,
  // here.
  WorkTablePass work;
  auto workPass = std::async(std::launch::async, [&] {
    TableFileReader in(tablePath, codePage);
    int columnCount = 0;
    in.forEachField([&](const TableField& field) {
      work.add(field);
      columnCount = field.field;
    });
    work.complete(columnCount);
  });
  TableFileReader in(tablePath, codePage);
  FieldFilePass fields;
  int columnCount = 0;  // the field count of the last line
  std::int64_t fieldCount = 0;
  std::int64_t firstCut = -1;  // the index of the first cut field among all fields
  int cutCells = 0;
  const auto megabytes = [](std::uint64_t bytes) { return static_cast<std::int64_t>(bytes >> 20); };
  const std::int64_t size = progress ? megabytes(fileSize(tablePath).value_or(0)) : 0;
  in.forEachField([&](const TableField& field) {
    fields.add(field);
    columnCount = field.field;
    if (field.cut && cutCells++ == 0) firstCut = fieldCount;
    ++fieldCount;
    if (progress) progress->update(megabytes(in.position()), size);
  });
  std::optional<Failure> failure = fields.commit();
  workPass.get();
  if (!failure) failure = linkFieldCopy();
  if (!failure) failure = work.commit();
  if (failure) return loadedAsEmpty(failure);
  LoadResult loaded{columnCount, {}, work.takeMarks()};
  loaded.cutCells = cutCells;
  // The fields are cut into rows of the last line's field count: the cell's place in the grid.
  if (firstCut >= 0 && columnCount > 0) {
    loaded.firstCutRow = static_cast<int>(firstCut / columnCount + 1);
    loaded.firstCutColumn = static_cast<int>(firstCut % columnCount + 1);
  }
  return loaded;
}

}  // namespace vorkal
