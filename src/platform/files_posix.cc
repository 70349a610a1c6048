#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/background_removal.h"
#include "platform/file_paths.h"
#include "platform/files.h"
#include "platform/temporary_files.h"
#include "platform/work_files_posix.h"

namespace vorkal {

std::filesystem::path systemPath(const std::string& name) {
  return std::filesystem::path(name);
}

std::string nameOfPath(const std::filesystem::path& path) {
  return path.native();
}

std::FILE* openFile(const std::string& path, const char* mode) {
  // Close-on-exec ("e"): the editor, the file manager and detached programs must not
  // inherit the work table or a pending temporary file.
  return std::fopen(path.c_str(), (std::string(mode) + "e").c_str());
}

bool seekFile(std::FILE* file, std::uint64_t offset) {
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool syncFile(std::FILE* file) {
  return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

void startWritingToDisk(std::FILE* file, std::uint64_t offset, std::uint64_t length) {
#ifdef __linux__
  if (std::fflush(file) != 0) return;  // the writer sees the failure at its next step
  // A hint: when it fails, the final sync writes the bytes all the same.
  ::sync_file_range(::fileno(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                    SYNC_FILE_RANGE_WRITE);
#else
  (void)file, (void)offset, (void)length;
#endif
}

bool canTakeOverFile(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

std::FILE* takeOverFile(const std::string& from, const std::string& to) {
  const int descriptor = ::open(from.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (descriptor < 0) return nullptr;
  struct stat status;
  std::FILE* file = nullptr;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1 &&
      std::rename(from.c_str(), to.c_str()) == 0) {
    file = ::fdopen(descriptor, "wb");  // fdopen never truncates
  }
  if (!file) ::close(descriptor);
  return file;
}

bool endFileHere(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  const int descriptor = ::fileno(file);
  const off_t here = ::lseek(descriptor, 0, SEEK_CUR);
  return here >= 0 && ::ftruncate(descriptor, here) == 0;
}

bool replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool moveEntry(const std::string& from, const std::string& to) {
  // An existing `to` is never replaced: a file there is another's.
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;  // else a file system without it
#endif
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

constexpr std::size_t kCopyStep = 1 << 20;

// The copy through a buffer, for file systems and kernels without copy_file_range. Returns
// the bytes copied, or -1 with errno set.
std::int64_t copyThroughBuffer(int in, off_t offset, std::uint64_t length, int out) {
  const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyStep));
  std::unique_ptr<char[]> buffer(new char[size]);
  std::uint64_t copied = 0;
  while (copied < length) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, size));
    const ssize_t got = ::pread(in, buffer.get(), want, offset + static_cast<off_t>(copied));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return -1;
      done += put;
    }
    copied += static_cast<std::uint64_t>(got);
  }
  return static_cast<std::int64_t>(copied);
}

}  // namespace

std::optional<std::uint64_t> copyFileBytes(std::FILE* in, std::uint64_t offset,
                                           std::uint64_t length, std::FILE* out) {
  // The bytes go from file to file inside the kernel, at the end of what `out` holds so far.
  if (std::fflush(out) != 0) return std::nullopt;
  const int inFd = ::fileno(in);
  const int outFd = ::fileno(out);
  off_t from = static_cast<off_t>(offset);
  std::uint64_t copied = 0;
  while (copied < length) {
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, 1u << 30));
    const ssize_t put = ::copy_file_range(inFd, &from, outFd, nullptr, step, 0);
    if (put > 0) {
      copied += static_cast<std::uint64_t>(put);
      continue;
    }
    if (put == 0) break;  // the source has ended
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP &&
        errno != EBADF) {
      return std::nullopt;
    }
    const std::int64_t rest = copyThroughBuffer(inFd, from, length - copied, outFd);
    if (rest < 0) return std::nullopt;
    copied += static_cast<std::uint64_t>(rest);
    break;
  }
  // The stream's idea of its position follows the bytes written beside it: where they
  // ended, which need not be the end of a file that is written over.
  const off_t end = ::lseek(outFd, 0, SEEK_CUR);
  if (end < 0 || ::fseeko(out, end, SEEK_SET) != 0) return std::nullopt;
  return copied;
}

namespace {

// A link or an entry of unknown type is a file when what it leads to is one.
bool leadsToRegularFile(int directory, const char* name) {
  struct stat status;
  return ::fstatat(directory, name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

void forEachFile(const std::string& directory,
                 const std::function<void(const std::string&)>& visit) {
  DIR* const entries = ::opendir(directory.c_str());
  if (entries == nullptr) return;
  std::string name;
  while (const dirent* entry = ::readdir(entries)) {
    const unsigned char type = entry->d_type;
    const bool regular = type == DT_REG || ((type == DT_LNK || type == DT_UNKNOWN) &&
                                            leadsToRegularFile(::dirfd(entries), entry->d_name));
    if (!regular) continue;
    name.assign(entry->d_name);
    visit(name);
  }
  ::closedir(entries);
}

bool linkFile(const std::string& source, const std::string& target) {
  if (const int error = simulatedLinkError()) {
    errno = error;
    return false;
  }
  return ::link(source.c_str(), target.c_str()) == 0;
}

std::optional<Failure> linkOrCopyFile(const std::string& source, const std::string& target) {
  const std::string temporary = temporaryNameFor(target);
  const int entry = rememberPendingTemporary(temporary);
  std::optional<Failure> failure;
  if (!linkFile(source, temporary)) {
    failure = copyFile(source, target);
  } else if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = systemFailure("cannot replace " + target, errno);
    ::unlink(temporary.c_str());
  }
  forgetPendingTemporary(entry);
  return failure;
}

std::unique_ptr<FileLock> FileLock::take(const std::string& path, Wait wait) {
  const int descriptor = openWorkDescriptor(path.c_str(), WorkFileAccess::update);
  if (descriptor < 0) return nullptr;
  int result;
  do {
    result = ::flock(descriptor, LOCK_EX | (wait == Wait::kNo ? LOCK_NB : 0));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    ::close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(descriptor));
}

FileLock::~FileLock() {
  ::close(static_cast<int>(handle_));
}

bool pathsBeginWithDrives() {
  return false;
}

}  // namespace vorkal
