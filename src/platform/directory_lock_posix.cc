#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/directory_lock.h"
#include "platform/processes.h"
#include "platform/work_files_posix.h"

namespace vorkal {
namespace {

// The holder writes its number just after it takes the lock: an empty file is read again
// for a moment.
int readHolder(int fd) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    char text[32];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    int holder = 0;
    if (got > 0) {
      std::from_chars(text, text + got, holder);
      return holder;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// A lock file that was given a second name is made afresh (see openWorkDescriptor), which
// would slip past a program that holds the lock on it: such a file is first asked, read
// only, whether it is held. The number of its holder, or nullopt.
std::optional<int> holderOfFileWithOtherNames(const char* path) {
  struct stat status;
  if (::lstat(path, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink < 2) {
    return std::nullopt;
  }
  const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<int> holder;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) holder = readHolder(fd);
  ::close(fd);  // lets the shared lock go at once
  return holder;
}

Failure failureOf(int error) {
  return {causeOfError(error), std::strerror(error)};
}

}  // namespace

DirectoryLock::Result DirectoryLock::take(const std::string& path) {
  release();
  if (const auto holder = holderOfFileWithOtherNames(path.c_str())) return {false, *holder, {}};
  // A work file: a link, a file of other names or a FIFO in its place is made afresh, so the
  // process number is never written through another name. Close-on-exec: a started program
  // (the editor, the detached word-index program) would otherwise keep the lock after this
  // one ends.
  const int fd = openWorkDescriptor(path.c_str(), WorkFileAccess::update);
  if (fd < 0) return {false, 0, failureOf(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    Result result{false, 0, {}};
    if (error == EWOULDBLOCK) {
      result.holder = readHolder(fd);
    } else {
      result.failure = failureOf(error);
    }
    ::close(fd);
    return result;
  }
  const std::string number = std::to_string(currentProcessId()) + "\r\n";
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, number.data(), number.size(), 0) != static_cast<ssize_t>(number.size())) {
    const int error = errno;
    ::close(fd);
    return {false, 0, failureOf(error)};
  }
  handle_ = fd;
  return {true, currentProcessId(), {}};
}

void DirectoryLock::release() {
  if (handle_ < 0) return;
  ::close(static_cast<int>(handle_));  // closing the only descriptor lets the lock go
  handle_ = -1;
}

}  // namespace vorkal
