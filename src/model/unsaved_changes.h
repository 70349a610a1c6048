#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/work_files.h"
#include "platform/failure.h"

namespace vorkal {

/// The work file that says whether the work table holds changes that no table file has.
/// It is written before a change's new version takes the work table's place, so that a run
/// that ends any way at all (a kill, a power loss) leaves it telling the truth; the next
/// start reads it.
inline constexpr const char* kChangeMarksFile = workfiles::kChangeMarks;

/// One version of the work table, as the marks describe it.
struct WorkTableState {
  bool changed = false;  ///< holds changes since the table was loaded or saved
  int columnCount = 0;
  std::uint64_t bytes = 0;  ///< the size of the work table file

  friend bool operator==(const WorkTableState&, const WorkTableState&) = default;
};

/// The work table as it was loaded or last saved: a work table that is back at these bytes
/// (an undo back to the start) holds nothing to keep.
struct UnchangedVersion {
  std::uint64_t bytes = 0;
  std::uint64_t checksum = 0;  ///< see fileChecksum

  friend bool operator==(const UnchangedVersion&, const UnchangedVersion&) = default;
};

/// What the marks file holds: the table's name and the state of the work table. While a new
/// version is about to take the work table's place, the marks hold both versions, and the
/// work table's size tells which one is in place (a version of other columns always differs
/// in size).
struct ChangeMarks {
  std::string tableName;
  WorkTableState current;
  std::optional<WorkTableState> next;
  std::optional<UnchangedVersion> unchanged{};

  friend bool operator==(const ChangeMarks&, const ChangeMarks&) = default;
};

/// The marks as the lines of the marks file.
std::string formatChangeMarks(const ChangeMarks& marks);
/// Reads the lines of a marks file; nullopt when they are not marks.
std::optional<ChangeMarks> parseChangeMarks(std::string_view text);
/// The most bytes a marks file holds: the lines of two versions and a table's name.
inline constexpr std::size_t kChangeMarksLimit = 4096;
/// The column count under which a work table whose columns no mark tells is kept.
inline constexpr int kUnknownColumns = 1;

/// The column count of a work table of `bytes` bytes that the marks say holds unsaved
/// changes; nullopt when it holds none. A size that fits neither version (or both) counts as
/// changed: keeping a table too many loses nothing. A version's record of more columns than
/// `bytes` can hold is ignored; when no record is left to tell the columns of the version
/// in place, it is kept as kUnknownColumns, one item a row.
std::optional<int> unsavedColumnCount(const ChangeMarks& marks, std::uint64_t bytes);

/// The Checksum of the file's bytes; that of no bytes when it cannot be read.
std::uint64_t fileChecksum(const std::string& path);

/// The table whose changes the work table holds unsaved.
struct UnsavedTable {
  std::string tableName;
  int columnCount = 0;
};
/// Looks at the marks file and the work table; nullopt when there are no unsaved changes,
/// and when the work table is back at the bytes it had when loaded or saved (the checksum is
/// read only when the size says it may be).
std::optional<UnsavedTable> findUnsavedChanges();
/// Removes the marks: the work table's changes are in a table file, or a new table is loaded.
void forgetUnsavedChanges();

/// Keeps the marks file of the open table up to date as the work table changes. It writes
/// only when what it says must change: on the first change after a loading or a save, on
/// the change after that, and around a change of the column count.
class ChangeMarker {
 public:
  /// For the table `tableName` as just loaded: no changes, no marks file.
  explicit ChangeMarker(std::string tableName);

  /// Call before `next`, a changed version, takes the place of the work table, now in
  /// state `current` (whose `changed` this marker fills in). Writes the marks and waits for
  /// the disk when they must change. Returns the failure, if any; on a failure the new
  /// version must not take the work table's place.
  std::optional<Failure> beforeReplacing(WorkTableState current, WorkTableState next);
  /// Call when the version given to beforeReplacing() has taken the work table's place.
  void replaced() { changed_ = true; }
  /// The table as it stands is now in the table file `tableName`: the marks go.
  void saved(std::string tableName);
  /// True when the work table holds changes since it was loaded or saved.
  bool changed() const { return changed_; }

 private:
  std::string tableName_;
  bool changed_ = false;
  /// The work table as it was loaded or saved, taken before its first change.
  std::optional<UnchangedVersion> unchanged_;
  std::optional<ChangeMarks> written_;  ///< what the marks file says; nullopt: no file
};

}  // namespace vorkal
