#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/work_files_posix.h"

namespace vorkal {
namespace {

// The program's own file: a plain file with no other name, which nothing but this name
// reaches.
bool isOwnPlainFile(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// Removes whatever stands in a work file's place and is not the program's own file: a link
// (one that leads nowhere too), a file with other names, a FIFO, a device. A directory
// stays and fails the opening (EISDIR): it may hold anything of the user's.
bool clearWorkFilePlace(const char* path) {
  struct stat status;
  if (::lstat(path, &status) != 0) return errno == ENOENT;
  if (isOwnPlainFile(status)) return true;
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return false;
  }
  return ::unlink(path) == 0 || errno == ENOENT;
}

int openFlagsOf(WorkFileAccess access) {
  // Never O_TRUNC: a file is emptied only once it is known to be the program's own.
  switch (access) {
    case WorkFileAccess::read:
      return O_RDONLY;
    case WorkFileAccess::writeAfresh:
      return O_WRONLY | O_CREAT;
    case WorkFileAccess::appendTo:
      return O_WRONLY | O_CREAT | O_APPEND;
    case WorkFileAccess::update:
    case WorkFileAccess::updateAfresh:
      break;
  }
  return O_RDWR | O_CREAT;
}

bool emptiesFile(WorkFileAccess access) {
  return access == WorkFileAccess::writeAfresh || access == WorkFileAccess::updateAfresh;
}

// Gives back the blocking reads and writes that O_NONBLOCK took for the opening alone.
int settled(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return descriptor;
}

int closedWith(int descriptor, int error) {
  ::close(descriptor);
  errno = error;
  return -1;
}

// Not a plain file: a directory says so, anything else is no file to read or write.
int errorOfEntry(const struct stat& status) {
  return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
}

}  // namespace

int openWorkDescriptor(const char* path, WorkFileAccess access) {
  const bool reading = access == WorkFileAccess::read;
  if (!reading) {
    // Most work files are new: a file made here by this opening (O_EXCL never follows a link
    // and fails on anything in the place) is the program's own, empty and blocking, and
    // needs none of the checks below. Indexing makes tens of thousands of them.
    const int descriptor =
        ::open(path, openFlagsOf(access) | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  // A link or a second name planted between the look and the opening is found by the
  // opening itself, and removed on the next round.
  for (int round = 0; round < 3; ++round) {
    if (!reading && !clearWorkFilePlace(path)) return -1;
    // O_NONBLOCK: a FIFO in the place is never waited on.
    const int descriptor =
        ::open(path, openFlagsOf(access) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
      if (!reading && (errno == ELOOP || errno == ENXIO)) continue;
      return -1;
    }
    struct stat status;
    if (::fstat(descriptor, &status) != 0) return closedWith(descriptor, errno);
    // A work file is read through any of its names (a kept version is one), and written
    // through its only one.
    if (S_ISREG(status.st_mode) && (reading || status.st_nlink == 1)) {
      if (emptiesFile(access) && ::ftruncate(descriptor, 0) != 0) {
        return closedWith(descriptor, errno);
      }
      return settled(descriptor);
    }
    if (reading) return closedWith(descriptor, errorOfEntry(status));
    ::close(descriptor);
  }
  errno = EBUSY;
  return -1;
}

int openPlainFileDescriptor(const char* path) {
  const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return closedWith(descriptor, errno);
  if (!S_ISREG(status.st_mode)) return closedWith(descriptor, errorOfEntry(status));
  return settled(descriptor);
}

namespace {

std::FILE* streamOf(int descriptor, const char* mode) {
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, mode);
  if (!file) closedWith(descriptor, errno);
  return file;
}

}  // namespace

std::FILE* openWorkFile(const std::string& path, const char* mode) {
  return streamOf(openWorkDescriptor(path.c_str(), workFileAccessOf(mode)), mode);
}

std::FILE* openPlainFile(const std::string& path) {
  return streamOf(openPlainFileDescriptor(path.c_str()), "rb");
}

bool isPlainWorkFile(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace vorkal
