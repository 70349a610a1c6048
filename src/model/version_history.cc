/*
 * Keeps the files of replaced work tables and a record of each in two queues, one per side, with
 * the newest at the back. Undo and redo take from the back, while the limits and a full disk take
 * from the front. The file is linked or copied before its record is queued, so a failed keep
 * leaves no record behind. Versions dropped by the limits or with a whole side are first set aside
 * through the shared disposal and then removed together; forgetNewest() and freeSpace() remove
 * their files directly.
 */
#include "model/version_history.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

#include "core/work_files.h"
#include "platform/files.h"

namespace vorkal {
namespace {

using workfiles::kRedoPrefix;
using workfiles::kUndoPrefix;
constexpr std::string_view kExtension = workfiles::kVersionExtension;

// Numbers run on through the process, so that a history started while an older one still
// lives (loading in tests) never takes a name the older one will remove.
std::string newVersionName(VersionHistory::Side side) {
  static std::atomic<int> last{0};
  char number[16];
  // Two digits are a minimum: 7 gives "07" and 100 gives "100". Sixteen chars hold any int.
  std::snprintf(number, sizeof number, "%02d", ++last);
  return std::string(side == VersionHistory::Side::undo ? kUndoPrefix : kRedoPrefix) + number +
         std::string(kExtension);
}

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

bool isKeptVersionFile(std::string_view fileName) {
  std::string_view rest;
  if (startsWith(fileName, kUndoPrefix)) {
    rest = fileName.substr(kUndoPrefix.size());
  } else if (startsWith(fileName, kRedoPrefix)) {
    rest = fileName.substr(kRedoPrefix.size());
  } else {
    return false;
  }
  // At least one character must stand before the extension, since all_of below is true for an
  // empty range; the size test also keeps the subtraction from wrapping.
  if (rest.size() <= kExtension.size() ||
      rest.substr(rest.size() - kExtension.size()) != kExtension)
    return false;
  rest.remove_suffix(kExtension.size());
  return std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

VersionHistory::~VersionHistory() {
  clear();
}

bool VersionHistory::keepReplaced(const std::string& workFile, int columnCount,
                                  const ChangeNote& note) {
  // The redo side goes even when keeping the file then fails.
  dropSide(Side::redo);
  return keep(Side::undo, workFile, columnCount, note);
}

bool VersionHistory::keep(Side which, const std::string& workFile, int columnCount,
                          const ChangeNote& note) {
  // A size that cannot be read counts as 0, so such a version adds nothing to keptBytes().
  Version version{newVersionName(which), columnCount, note, fileSize(workFile).value_or(0)};
  // A file system without second names (FAT, exFAT, some network shares) keeps a copy,
  // under the same bounds.
  if (!linkFile(workFile, version.file)) {
    if (auto failure = copyFile(workFile, version.file, Durability::noFlush)) {
      dropSide(which);
      unavailable_ = std::move(failure);
      return false;
    }
  }
  unavailable_.reset();
  side(which).push_back(std::move(version));
  return true;
}

void VersionHistory::forgetNewest(Side which) {
  if (side(which).empty()) return;
  removeFile(side(which).back().file);
  side(which).pop_back();
}

const VersionHistory::Version* VersionHistory::newest(Side which) const {
  return side(which).empty() ? nullptr : &side(which).back();
}

VersionHistory::Version VersionHistory::takeNewest(Side which) {
  // The side must not be empty, as back() of an empty deque is undefined; WorkTable::restore()
  // asks newest() first.
  Version version = std::move(side(which).back());
  side(which).pop_back();
  return version;
}

int VersionHistory::count(Side which) const {
  return static_cast<int>(side(which).size());
}

std::uint64_t VersionHistory::keptBytes() const {
  std::uint64_t bytes = 0;
  for (const auto& version : undo_) bytes += version.bytes;
  for (const auto& version : redo_) bytes += version.bytes;
  return bytes;
}

bool VersionHistory::dropOldest(bool keepNewestUndo) {
  std::deque<Version>* from = nullptr;
  if (undo_.size() > (keepNewestUndo ? 1u : 0u)) {
    from = &undo_;
  } else if (!redo_.empty()) {
    from = &redo_;
  } else {
    return false;
  }
  // Only sets the file aside; trim() starts the removal once, after its loops.
  disposal_.moveAside(from->front().file);
  from->pop_front();
  return true;
}

std::string VersionHistory::takeSpare(std::uint64_t tableBytes) {
  std::deque<Version>* from = nullptr;
  if (!redo_.empty()) {
    from = &redo_;  // a change drops every version to redo
  } else if (!undo_.empty()) {
    // With the default limits a 10 MiB table has a budget of 40 MiB: three kept versions of that
    // size plus this one just fit, a fourth makes 50 and the oldest is handed out. A negative
    // limit is raised to 0 before the cast, which would turn it into a huge number.
    const std::uint64_t budget = std::max(
        tableBytes * static_cast<std::uint64_t>(std::max(limits_.tables, 0)), limits_.floorBytes);
    // Once the version in place is kept too, every older one may go.
    const bool overCount = count(Side::undo) + 1 > std::max(limits_.versions, 0);
    const bool overBytes = keptBytes() + tableBytes > budget;
    if (overCount || overBytes) from = &undo_;
  }
  if (from == nullptr) return {};
  std::string file = std::move(from->front().file);
  from->pop_front();
  return file;
}

void VersionHistory::trim(std::uint64_t tableBytes) {
  const std::uint64_t budget = std::max(
      tableBytes * static_cast<std::uint64_t>(std::max(limits_.tables, 0)), limits_.floorBytes);
  const auto kept = [this] { return count(Side::undo) + count(Side::redo); };
  while (kept() > std::max(limits_.versions, 0) && dropOldest(false)) {
  }
  // Stops over budget when a single large undo version is all that is left.
  while (keptBytes() > budget && dropOldest(true)) {
  }
  disposal_.removeAside();
}

bool VersionHistory::freeSpace(std::uint64_t bytes) {
  // The space must be free before the caller tries again: removals still under way
  // finish first, and these are made here.
  disposal_.removeAside();
  std::uint64_t freed = 0;
  bool removed = false;
  // Unlike trim(), this may take the newest undo version too. Asked for 10 MiB with versions of 4
  // MiB, it removes three. A true result means at least one version went, so the retries in
  // WorkTable::withRoomForChange() come to an end.
  while (freed < bytes && (!undo_.empty() || !redo_.empty())) {
    auto& from = undo_.empty() ? redo_ : undo_;
    freed += from.front().bytes;
    removeFile(from.front().file);
    from.pop_front();
    removed = true;
  }
  return removed;
}

void VersionHistory::dropSide(Side which) {
  for (const auto& version : side(which)) disposal_.moveAside(version.file);
  side(which).clear();
  disposal_.removeAside();
}

void VersionHistory::clear() {
  dropSide(Side::undo);
  dropSide(Side::redo);
  unavailable_.reset();
}

std::optional<Failure> VersionHistory::takeUnavailability() {
  // A plain move would leave the optional engaged, and the failure would be reported again.
  return std::exchange(unavailable_, std::nullopt);
}

void VersionHistory::clearAtEnd() {
  for (auto* from : {&undo_, &redo_}) {
    for (const auto& version : *from) disposal_.moveAside(version.file);
    // With both sides empty, the destructor's clear() finds no versions left to set aside.
    from->clear();
  }
  disposal_.removeDetached();
}

}  // namespace vorkal
