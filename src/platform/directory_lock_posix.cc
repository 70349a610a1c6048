#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <thread>

#include "platform/directory_lock.h"
#include "platform/processes.h"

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

}  // namespace

DirectoryLock::Result DirectoryLock::take(const std::string& path) {
  release();
  // Close-on-exec: a started program (the editor, the detached word-index program) would
  // otherwise keep the lock after this one ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return {false, 0, systemFailure("cannot open " + path, errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    Result result{false, 0, {}};
    if (error == EWOULDBLOCK) {
      result.holder = readHolder(fd);
    } else {
      result.failure = systemFailure("cannot lock " + path, error);
    }
    ::close(fd);
    return result;
  }
  const std::string number = std::to_string(currentProcessId()) + "\r\n";
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, number.data(), number.size(), 0) != static_cast<ssize_t>(number.size())) {
    const int error = errno;
    ::close(fd);
    return {false, 0, systemFailure("cannot write " + path, error)};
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
