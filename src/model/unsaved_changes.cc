#include "model/unsaved_changes.h"

#include <charconv>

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
  constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
  constexpr std::uint64_t kPrime = 1099511628211ULL;
  std::uint64_t hash = kOffsetBasis;
  ByteReader in(path);
  for (std::string_view block = in.block(); !block.empty(); block = in.block()) {
    for (const char c : block) hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
    in.take(block.size());
  }
  return hash;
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

std::optional<int> unsavedColumnCount(const ChangeMarks& marks, std::uint64_t bytes) {
  const WorkTableState& current = marks.current;
  std::optional<int> columns;
  if (marks.next && bytes == marks.next->bytes) {
    columns = marks.next->columnCount;  // the new version took its place
  } else if (!marks.next || bytes == current.bytes) {
    if (current.changed) columns = current.columnCount;
  } else {
    columns = current.changed ? current.columnCount : marks.next->columnCount;
  }
  if (columns && *columns < 1) return std::nullopt;
  return columns;
}

std::optional<UnsavedTable> findUnsavedChanges() {
  const auto text = readWholeFile(kChangeMarksFile);
  if (!text) return std::nullopt;
  const auto marks = parseChangeMarks(*text);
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
