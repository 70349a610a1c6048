#pragma once

#include <string>
#include <thread>
#include <vector>

namespace vorkal {

/// Removes old files off the caller's path. Freeing the space of a large file takes a file
/// system a while (some tens of milliseconds for a hundred megabytes), and it falls on
/// whatever drops the file's last name: a rename over it, or its removal. Here the file
/// keeps a temporary name instead, which a thread of its own removes later.
///
/// A temporary name left by a program that ended meanwhile is removed at the next start.
class FileDisposal {
 public:
  FileDisposal() = default;
  /// Removes what is still set aside, and waits for it.
  ~FileDisposal();
  FileDisposal(const FileDisposal&) = delete;
  FileDisposal& operator=(const FileDisposal&) = delete;

  /// Moves the file at `path` aside, if there is one, for removeAside() to remove.
  void moveAside(const std::string& path);
  /// Gives the file at `path` a second, temporary name, so that replacing `path` frees
  /// nothing; removeAside() removes that name. Nothing when the name cannot be made.
  void keepAside(const std::string& path);
  /// Removes the files set aside, on a thread of its own. The removal costs the processor,
  /// not the disk, so it overlaps best with the caller's waits for the disk.
  void removeAside();
  /// Removes the files set aside in a process that outlives this program (see
  /// removeFilesDetached), for a program about to end; as removeAside() where there is none.
  void removeDetached();

 private:
  void awaitRemoval();

  std::vector<std::string> aside_;
  std::thread removal_;
};

}  // namespace vorkal
