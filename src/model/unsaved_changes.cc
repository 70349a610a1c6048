#include "model/unsaved_changes.h"

#include <charconv>

#include "core/checksum.h"
#include "model/work_table.h"
#include "platform/byte_reader.h"
#include "platform/files.h"

namespace vorkal {
namespace {

std::string formatState(const WorkTableState& state) {
  return std::string(state.changed ? "1" : "0") + " " + std::to_string(state.columnCount) + " " +
         std::to_string(state.bytes);
}

template <typename Number>
bool readNumber(std::string_view& text, Number& number) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

std::optional<WorkTableState> parseState(std::string_view text) {
  int changed = 0;
  WorkTableState state;
  if (!readNumber(text, changed) || !readNumber(text, state.columnCount) ||
      !readNumber(text, state.bytes) || !text.empty() || (changed != 0 && changed != 1)) {
    return std::nullopt;
  }
  state.changed = changed == 1;
  return state;
}

std::optional<UnchangedVersion> parseUnchanged(std::string_view text) {
  UnchangedVersion version;
  if (!readNumber(text, version.bytes) || !readNumber(text, version.checksum) || !text.empty()) {
    return std::nullopt;
  }
  return version;
}

}  // namespace

std::uint64_t fileChecksum(const std::string& path) {
  Checksum sum;
  ByteReader in(path);
  for (std::string_view block = in.block(); !block.empty(); block = in.block()) {
    sum.add(block);
    in.take(block.size());
  }
  return sum.value();
}

std::string formatChangeMarks(const ChangeMarks& marks) {
  std::string text = "current=" + formatState(marks.current) + "\r\n";
  if (marks.next) text += "next=" + formatState(*marks.next) + "\r\n";
  if (marks.unchanged) {
    text += "unchanged=" + std::to_string(marks.unchanged->bytes) + " " +
            std::to_string(marks.unchanged->checksum) + "\r\n";
  }
  return text + "table=" + marks.tableName + "\r\n";
}

std::optional<ChangeMarks> parseChangeMarks(std::string_view text) {
  ChangeMarks marks;
  bool haveCurrent = false;
  bool haveTable = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto value = [&line](std::string_view key) -> std::optional<std::string_view> {
      if (!line.starts_with(key)) return std::nullopt;
      return line.substr(key.size());
    };
    if (const auto current = value("current=")) {
      const auto state = parseState(*current);
      if (!state) return std::nullopt;
      marks.current = *state;
      haveCurrent = true;
    } else if (const auto next = value("next=")) {
      marks.next = parseState(*next);
      if (!marks.next) return std::nullopt;
    } else if (const auto unchanged = value("unchanged=")) {
      marks.unchanged = parseUnchanged(*unchanged);
      if (!marks.unchanged) return std::nullopt;
    } else if (const auto table = value("table=")) {
      marks.tableName = std::string(*table);
      haveTable = true;
    }
  }
  if (!haveCurrent || !haveTable) return std::nullopt;
  return marks;
}

namespace {

// A record of more columns than the work table's bytes can hold (every item takes a byte at
// least) was not written by this program: it says nothing, and reading the table by it
// would run through billions of empty items.
bool canHold(std::uint64_t bytes, const WorkTableState& state) {
  return state.columnCount >= 0 && static_cast<std::uint64_t>(state.columnCount) <= bytes + 1;
}

std::optional<int> columnsOfVersionInPlace(const ChangeMarks& marks, std::uint64_t bytes) {
  const WorkTableState& current = marks.current;
  if (marks.next && bytes == marks.next->bytes) {
    return marks.next->columnCount;  // the new version took its place
  }
  if (!marks.next || bytes == current.bytes) {
    if (current.changed) return current.columnCount;
    return std::nullopt;
  }
  return current.changed ? current.columnCount : marks.next->columnCount;
}

}  // namespace

std::optional<int> unsavedColumnCount(const ChangeMarks& marks, std::uint64_t bytes) {
  std::optional<int> columns;
  ChangeMarks usable = marks;
  if (usable.next && !canHold(bytes, *usable.next)) usable.next.reset();
  if (canHold(bytes, usable.current)) {
    columns = columnsOfVersionInPlace(usable, bytes);
  } else if (usable.next && bytes == usable.next->bytes) {
    columns = usable.next->columnCount;
  } else {
    // No record tells the columns of the version in place: it is kept one item a row,
    // which loses none of it.
    columns = kUnknownColumns;
  }
  if (columns && *columns < 1) return std::nullopt;
  return columns;
}

std::optional<UnsavedTable> findUnsavedChanges() {
  // The marks are a few lines: a larger file is none of the program's, and is not read.
  const auto text = readWholeFile(kChangeMarksFile, kChangeMarksLimit);
  if (!text) return std::nullopt;
  const auto marks = parseChangeMarks(*text);
  // A work table that is a link (or no plain file) is not the program's: what it leads to
  // is never kept as a table.
  if (!isPlainWorkFile(WorkTable::kFile)) return std::nullopt;
  const auto bytes = fileSize(WorkTable::kFile);
  if (!marks || !bytes) return std::nullopt;
  const auto columns = unsavedColumnCount(*marks, *bytes);
  if (!columns) return std::nullopt;
  if (marks->unchanged && marks->unchanged->bytes == *bytes &&
      marks->unchanged->checksum == fileChecksum(WorkTable::kFile)) {
    return std::nullopt;  // changes undone: the table file holds it all
  }
  return UnsavedTable{marks->tableName, *columns};
}

void forgetUnsavedChanges() {
  removeFile(kChangeMarksFile);
}

ChangeMarker::ChangeMarker(std::string tableName) : tableName_(std::move(tableName)) {}

std::optional<Failure> ChangeMarker::beforeReplacing(WorkTableState current, WorkTableState next) {
  current.changed = changed_;
  next.changed = true;
  // Before its first change the work table is still as it was loaded or saved.
  if (!changed_ && !unchanged_) {
    unchanged_ = UnchangedVersion{current.bytes, fileChecksum(WorkTable::kFile)};
  }
  ChangeMarks wanted{tableName_, current, next, unchanged_};
  if (changed_ && current.columnCount == next.columnCount) {
    // Either version holds changes of the same columns: the marks need not tell them apart,
    // and need not change again while the column count stays.
    wanted = {tableName_, next, std::nullopt, unchanged_};
    if (written_ && !written_->next && written_->current.changed &&
        written_->current.columnCount == next.columnCount && written_->tableName == tableName_) {
      return std::nullopt;
    }
  }
  if (written_ == wanted) return std::nullopt;
  if (auto failure = writeFileAtomically(kChangeMarksFile, formatChangeMarks(wanted))) {
    return failure;
  }
  written_ = std::move(wanted);
  return std::nullopt;
}

void ChangeMarker::saved(std::string tableName) {
  tableName_ = std::move(tableName);
  changed_ = false;
  unchanged_.reset();
  forgetUnsavedChanges();
  written_.reset();
}

}  // namespace vorkal
