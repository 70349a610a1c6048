#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/failure.h"

namespace vorkal {

/// A lock of the system on a file, held while the object lives: one program per working
/// directory. The system lets it go when the process ends in any way (a kill included), so a
/// lock whose holder is gone is simply taken. Programs started by this one do not hold it.
class DirectoryLock {
 public:
  /// What take() found.
  struct Result {
    bool taken = false;
    int holder = 0;  ///< the process that holds the lock; 0 when it cannot be read
    /// Why the lock cannot be taken, if it cannot; its detail is the system's text alone
    /// ("Is a directory", "Permission denied").
    std::optional<Failure> failure;
  };

  DirectoryLock() = default;
  ~DirectoryLock() { release(); }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  /// Takes the lock on `path` (made when missing) and writes this process's number into it.
  /// When another process holds it, returns with its number and changes no file; a file that
  /// cannot be made or locked gives the failure. The lock file is a work file: a link, a
  /// file with other names or anything but a plain file in its place is removed and the
  /// file made afresh; a directory there fails.
  Result take(const std::string& path);
  /// Lets the lock go (the file stays).
  void release();

 private:
  std::intptr_t handle_ = -1;  ///< the system's handle of the open file; -1: none
};

}  // namespace vorkal
