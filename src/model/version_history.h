#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/file_disposal.h"

namespace vorkal {

/// What one change of the work table did, as undo and redo tell it.
struct ChangeNote {
  std::string description;  ///< "row 4 moved up", "cell 12,3 edited"
  int firstRow = 1;         ///< the first row the change touched
};

/// True for the name (no directory part) of a work file that holds a kept version.
bool isKeptVersionFile(std::string_view fileName);

/// The versions of the work table that changes replaced, for undo and redo. Each version is
/// kept as a second name of the file it was (a work file "f_undo_NN.txt" or "f_redo_NN.txt"),
/// not as a copy: a change writes its new version to a file of its own anyway, so keeping
/// the replaced one costs only the space the replacement would have freed. Where the file
/// system gives no second names, the version is a copy, within the same bounds.
///
/// The undo side holds, newest last, the versions that changes replaced, each with the note
/// of the change that replaced it; the redo side the versions that undo replaced. The kept
/// files are bounded in number and in bytes (see Limits); the oldest go first.
class VersionHistory {
 public:
  enum class Side { undo, redo };

  struct Limits {
    int versions = 20;  ///< versions kept, both sides together
    int tables = 4;     ///< bytes kept: at most this many tables of today's size...
    /// ...or this many, when more: a small table's versions cost next to nothing.
    std::uint64_t floorBytes = std::uint64_t{16} << 20;
  };

  /// One kept version.
  struct Version {
    std::string file;
    int columnCount = 0;
    ChangeNote note;  ///< the change between this version and the one in place after it
    std::uint64_t bytes = 0;
  };

  VersionHistory() = default;
  /// Removes the files it keeps.
  ~VersionHistory();
  VersionHistory(const VersionHistory&) = delete;
  VersionHistory& operator=(const VersionHistory&) = delete;

  void setLimits(const Limits& limits) { limits_ = limits; }

  /// Keeps `workFile`, which the change of `note` is about to replace, as the newest version
  /// to undo to; the versions to redo are dropped, since they follow another version now.
  /// False, with the undo side emptied, when the file cannot be kept: the undo steps left
  /// would skip this version.
  bool keepReplaced(const std::string& workFile, int columnCount, const ChangeNote& note);
  /// Keeps `workFile`, which an undo or redo of the change of `note` is about to replace, as
  /// the newest version of `side`. False, with `side` emptied, when it cannot be kept.
  bool keep(Side side, const std::string& workFile, int columnCount, const ChangeNote& note);
  /// Forgets the newest version of `side` and removes its file: the replacement it was kept
  /// for did not happen.
  void forgetNewest(Side side);

  /// The newest version of `side`, or null when there is none.
  const Version* newest(Side side) const;
  /// Takes the newest version of `side` out of the history: its file is the caller's now.
  Version takeNewest(Side side);

  /// The file of the version that keeping the version in place (`tableBytes` long) for the
  /// next change would drop, by the limits as they stand before the change: it leaves the
  /// history now, and is the caller's to write the next version over (see takeOverFile), so
  /// that a change in a full history frees no space and takes none. Empty when the change
  /// will drop nothing.
  std::string takeSpare(std::uint64_t tableBytes);
  /// Drops the oldest versions beyond the limits, for a table of `tableBytes` in place. The
  /// newest version to undo to stays whatever its size: the last change can always be undone.
  void trim(std::uint64_t tableBytes);
  /// Removes the oldest versions, now, until `bytes` are freed or none is left; false when
  /// there was none to remove. For a write that failed for lack of space.
  bool freeSpace(std::uint64_t bytes);
  /// Drops every version.
  void clear();
  /// Drops every version as the program ends: the files are removed by a process that
  /// outlives it (see FileDisposal::removeDetached), so that the end does not wait while a
  /// file system frees gigabytes of kept versions.
  void clearAtEnd();

  /// Why the last version could not be kept, when it could not (neither a second name
  /// nor a copy of the file could be made); taken once, it is forgotten.
  std::optional<Failure> takeUnavailability();

  int count(Side side) const;
  /// The bytes of every kept version.
  std::uint64_t keptBytes() const;

 private:
  std::deque<Version>& side(Side side) { return side == Side::undo ? undo_ : redo_; }
  const std::deque<Version>& side(Side side) const { return side == Side::undo ? undo_ : redo_; }
  /// Drops the oldest version (the oldest to undo to, else the farthest to redo), off the
  /// caller's path; false when there is none.
  bool dropOldest(bool keepNewestUndo);
  void dropSide(Side side);

  Limits limits_;
  std::deque<Version> undo_;  ///< oldest first
  std::deque<Version> redo_;  ///< farthest first
  FileDisposal disposal_;
  std::optional<Failure> unavailable_;  ///< see takeUnavailability
};

}  // namespace vorkal
