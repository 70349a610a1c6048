#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/background_removal.h"
#include "platform/file_paths.h"
#include "platform/files.h"
#include "platform/temporary_files.h"
#include "platform/windows_text_windows.h"
#include "platform/work_files_windows.h"

namespace vorkal {

std::filesystem::path systemPath(const std::string& name) {
  return std::filesystem::path(wideText(name));
}

std::string nameOfPath(const std::filesystem::path& path) {
  return narrowText(path.native());
}

namespace {

struct OpenMode {
  DWORD access;
  DWORD creation;
  int flags;  // for the C library's descriptor
};

// The C stdio modes the program uses, "rb", "wb", "ab" and their "+" forms.
OpenMode openModeOf(std::string_view mode) {
  const bool update = mode.find('+') != std::string_view::npos;
  switch (mode.empty() ? 'r' : mode[0]) {
    case 'w':
      return {update ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE, CREATE_ALWAYS,
              update ? _O_RDWR : _O_WRONLY};
    case 'a':
      return {update ? GENERIC_READ | FILE_APPEND_DATA : FILE_APPEND_DATA, OPEN_ALWAYS,
              (update ? _O_RDWR : _O_WRONLY) | _O_APPEND};
    default:
      return {update ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, OPEN_EXISTING,
              update ? _O_RDWR : _O_RDONLY};
  }
}

}  // namespace

std::FILE* openFile(const std::string& path, const char* mode) {
  // Opened by the system rather than by fopen, so that the file can be removed and renamed
  // over while it is open (as on Linux): a table being read can be replaced, and a
  // temporary being written can be removed when Ctrl-C ends the program. The handle is not
  // inherited by programs started later.
  const OpenMode open = openModeOf(mode);
  HANDLE handle = ::CreateFileW(wideText(path).c_str(), open.access,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                open.creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    setErrnoFromWindowsError(::GetLastError());
    return nullptr;
  }
  const int descriptor =
      ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), open.flags | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = ::_fdopen(descriptor, mode);
  if (!file) ::_close(descriptor);
  return file;
}

bool seekFile(std::FILE* file, std::uint64_t offset) {
  return ::_fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

bool syncFile(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));
  if (::FlushFileBuffers(handle)) return true;
  setErrnoFromWindowsError(::GetLastError());
  return false;
}

void startWritingToDisk(std::FILE*, std::uint64_t, std::uint64_t) {
  // The system has no request that starts a write-back without waiting for it; the final
  // FlushFileBuffers writes everything.
}

bool canTakeOverFile(const std::string&) {
  return false;  // see takeOverFile
}

std::FILE* takeOverFile(const std::string&, const std::string&) {
  // Every file is made anew here: the reuse is a gain measured on Linux file systems.
  return nullptr;
}

bool endFileHere(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  const __int64 here = ::_ftelli64(file);
  return here >= 0 && ::_chsize_s(::_fileno(file), here) == 0;
}

namespace {

// FileRenameInfoEx, which the headers give only to builds for Windows 10 and later.
const auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// Renames with the semantics of rename() on Linux (Windows 10 and later): a target that a
// reader holds open is replaced all the same, and the reader keeps the old file.
bool renameOverOpenTarget(const std::wstring& from, const std::wstring& to) {
  HANDLE file = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The system takes the full path in NT form.
  std::wstring target(MAX_PATH, L'\0');
  const DWORD length = ::GetFullPathNameW(to.c_str(), MAX_PATH, target.data(), nullptr);
  if (length == 0 || length >= MAX_PATH) {
    ::CloseHandle(file);
    return false;
  }
  target.resize(length);
  target.insert(0, L"\\??\\");
  const std::size_t nameOffset = offsetof(FILE_RENAME_INFO, FileName);
  const std::size_t size = nameOffset + (target.size() + 1) * sizeof(wchar_t);
  std::vector<std::uint64_t> buffer(size / sizeof(std::uint64_t) + 1);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  const DWORD flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
  std::memcpy(info, &flags, sizeof flags);  // the first member: Flags in newer headers
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, target.c_str(), (target.size() + 1) * sizeof(wchar_t));
  const BOOL renamed =
      ::SetFileInformationByHandle(file, kFileRenameInfoEx, info, static_cast<DWORD>(size));
  ::CloseHandle(file);
  return renamed;
}

// Where that rename is missing (wine), the open target is renamed aside first (which its
// readers allow), and removed once the new file stands in its place. A crash in between
// leaves the old file under a temporary name, which the next start removes.
bool replaceThroughAside(const std::wstring& from, const std::wstring& to,
                         const std::string& target) {
  // A directory in the way stays, so that the replace fails and says so.
  const DWORD attributes = ::GetFileAttributesW(to.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  const std::wstring aside = wideText(temporaryNameFor(target));
  if (!::MoveFileExW(to.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
    ::MoveFileExW(aside.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
  }
  ::DeleteFileW(aside.c_str());
  return true;
}

}  // namespace

bool replaceFile(const std::string& from, const std::string& to) {
  const std::wstring source = wideText(from);
  const std::wstring target = wideText(to);
  if (::MoveFileExW(source.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_ACCESS_DENIED &&
      (renameOverOpenTarget(source, target) || replaceThroughAside(source, target, to))) {
    return true;
  }
  setErrnoFromWindowsError(error);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;  // the system says only "access denied"
  }
  return false;
}

bool moveEntry(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` fails the move; without
  // MOVEFILE_COPY_ALLOWED nothing is copied to another volume.
  if (::MoveFileExW(wideText(from).c_str(), wideText(to).c_str(), 0)) return true;
  setErrnoFromWindowsError(::GetLastError());
  return false;
}

bool linkFile(const std::string& source, const std::string& target) {
  if (const int error = simulatedLinkError()) {
    errno = error;
    return false;
  }
  if (::CreateHardLinkW(wideText(target).c_str(), wideText(source).c_str(), nullptr)) return true;
  setErrnoFromWindowsError(::GetLastError());
  return false;
}

std::optional<Failure> linkOrCopyFile(const std::string& source, const std::string& target) {
  const std::string temporary = temporaryNameFor(target);
  const int entry = rememberPendingTemporary(temporary);
  std::optional<Failure> failure;
  if (!linkFile(source, temporary)) {
    failure = copyFile(source, target);
  } else if (!replaceFile(temporary, target)) {
    failure = systemFailure("cannot replace " + target, errno);
    ::DeleteFileW(wideText(temporary).c_str());
  }
  forgetPendingTemporary(entry);
  return failure;
}

std::optional<std::uint64_t> copyFileBytes(std::FILE* in, std::uint64_t offset,
                                           std::uint64_t length, std::FILE* out) {
  // Through a buffer; `in` is left where it stood, as the kernel copy on Linux leaves it.
  constexpr std::size_t kStep = 1 << 20;
  const __int64 inPosition = ::_ftelli64(in);
  if (inPosition < 0 || ::_fseeki64(in, static_cast<__int64>(offset), SEEK_SET) != 0) {
    return std::nullopt;
  }
  const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(length, kStep));
  std::unique_ptr<char[]> buffer(new char[std::max<std::size_t>(size, 1)]);
  std::uint64_t copied = 0;
  bool failed = false;
  while (copied < length) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, size));
    const std::size_t got = std::fread(buffer.get(), 1, want, in);
    if (got > 0 && std::fwrite(buffer.get(), 1, got, out) != got) {
      failed = true;
      break;
    }
    copied += got;
    if (got < want) {
      failed = std::ferror(in) != 0;
      break;
    }
  }
  std::clearerr(in);
  if (::_fseeki64(in, inPosition, SEEK_SET) != 0 || failed) return std::nullopt;
  return copied;
}

void forEachFile(const std::string& directory,
                 const std::function<void(const std::string&)>& visit) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::string name;
  for (fs::directory_iterator it(systemPath(directory), error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    name = nameOfPath(it->path().filename());
    visit(name);
  }
}

std::unique_ptr<FileLock> FileLock::take(const std::string& path, Wait wait) {
  HANDLE file = openWorkHandle(wideText(path), WorkFileAccess::update);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  OVERLAPPED at{};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait == Wait::kNo ? LOCKFILE_FAIL_IMMEDIATELY : 0);
  if (!LockFileEx(file, flags, 0, 1, 0, &at)) {
    CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(reinterpret_cast<std::intptr_t>(file)));
}

FileLock::~FileLock() {
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool pathsBeginWithDrives() {
  return true;
}

}  // namespace vorkal
