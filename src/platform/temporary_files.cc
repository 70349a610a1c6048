#include "platform/temporary_files.h"

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/file_paths.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace vorkal {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = ".tmp";
// How much of the target's name a temporary name shows.
constexpr std::size_t kTemporaryNameStart = 32;

// One entry of the table a signal handler reads: `state` says whether `path` may be read.
struct PendingEntry {
  enum : int { kFree, kFilling, kReady };
  std::atomic<int> state{kFree};
  char path[4096];
};
// Writers open at once: a few (a table, its listing, a page); more are left to the start-up.
std::array<PendingEntry, 16> pendingTable;
static_assert(std::atomic<int>::is_always_lock_free, "read by signal handlers");

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The one absolute form of a path, so that two names of one file compare equal.
std::string absolutePath(const fs::path& path, std::error_code& error) {
  return nameOfPath(fs::absolute(path, error).lexically_normal());
}

bool isPending(const std::string& absolutePath) {
  for (const auto& entry : pendingTable) {
    if (entry.state == PendingEntry::kReady && absolutePath == entry.path) return true;
  }
  return false;
}

}  // namespace

std::string temporaryNameFor(const std::string& target) {
  const fs::path targetPath = systemPath(target);
  std::random_device random;
  // A file name may be as long as the system allows, so the temporary keeps only the start
  // of it, cut before a UTF-8 character that would not fit.
  std::string shown = nameOfPath(targetPath.filename());
  if (shown.size() > kTemporaryNameStart) {
    std::size_t cut = kTemporaryNameStart;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown.resize(cut);
  }
  const std::string name = "." + shown + std::string(kMark) + std::to_string(currentProcessId()) +
                           "_" + std::to_string(random() % 1000000);
  return nameOfPath(targetPath.parent_path() / systemPath(name));
}

std::optional<int> temporaryFileOwner(std::string_view fileName) {
  // "." name ".tmp" process "_" number, with a name of at least one character.
  const auto mark = fileName.rfind(kMark);
  if (fileName.size() < 2 || fileName[0] != '.' || mark == std::string_view::npos || mark < 2) {
    return std::nullopt;
  }
  const std::string_view suffix = fileName.substr(mark + kMark.size());
  const auto separator = suffix.find('_');
  if (separator == std::string_view::npos) return std::nullopt;
  const std::string_view process = suffix.substr(0, separator);
  if (!allDigits(process) || !allDigits(suffix.substr(separator + 1)) || process.size() > 9) {
    return std::nullopt;
  }
  return std::stoi(std::string(process));
}

int rememberPendingTemporary(const std::string& path) {
  std::error_code error;
  const std::string absolute = absolutePath(systemPath(path), error);
  if (error || absolute.size() >= sizeof PendingEntry::path) return -1;
  for (std::size_t i = 0; i < pendingTable.size(); ++i) {
    int expected = PendingEntry::kFree;
    if (pendingTable[i].state.compare_exchange_strong(expected, PendingEntry::kFilling)) {
      std::memcpy(pendingTable[i].path, absolute.c_str(), absolute.size() + 1);
      pendingTable[i].state = PendingEntry::kReady;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void forgetPendingTemporary(int entry) {
  if (entry < 0 || entry >= static_cast<int>(pendingTable.size())) return;
  pendingTable[static_cast<std::size_t>(entry)].state = PendingEntry::kFree;
}

void forEachPendingTemporary(void (*visit)(const char* path)) {
  for (const auto& entry : pendingTable) {
    if (entry.state == PendingEntry::kReady) visit(entry.path);
  }
}

bool isStaleTemporary(const std::string& directory, std::string_view fileName) {
  const auto owner = temporaryFileOwner(fileName);
  if (!owner) return false;
  std::error_code ignored;
  // A number of this process is one the system gave again after the writer's end.
  return *owner == currentProcessId()
             ? !isPending(
                   absolutePath(systemPath(directory) / systemPath(std::string(fileName)), ignored))
             : !processIsRunning(*owner);
}

int removeStaleTemporaries(const std::string& directory) {
  int removed = 0;
  forEachFile(directory, [&](const std::string& name) {
    std::error_code ignored;
    if (isStaleTemporary(directory, name) &&
        fs::remove(systemPath(directory) / systemPath(name), ignored)) {
      ++removed;
    }
  });
  return removed;
}

}  // namespace vorkal
