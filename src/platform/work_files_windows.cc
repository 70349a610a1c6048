#include "platform/work_files_windows.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/windows_text_windows.h"

namespace vorkal {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What the system tells of the entry at `path` itself (a link is not followed); false when
// there is none or it cannot be looked at.
bool entryInformation(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE entry =
      ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return false;
  const BOOL known = ::GetFileInformationByHandle(entry, &info);
  ::CloseHandle(entry);
  return known != 0;
}

bool isLink(const BY_HANDLE_FILE_INFORMATION& info) {
  return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isFolder(const BY_HANDLE_FILE_INFORMATION& info) {
  return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Removes whatever stands in a work file's place and is not the program's own file: a
// symbolic link or junction (reparse point), a file with other names (hard links). A
// directory stays and fails the opening.
bool clearWorkFilePlace(const std::wstring& path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!entryInformation(path, info)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    setErrnoFromWindowsError(error);
    return false;
  }
  if (isLink(info)) {
    // A link to a directory is removed as a directory, which leaves what it leads to.
    const BOOL removed =
        isFolder(info) ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str());
    if (!removed) setErrnoFromWindowsError(::GetLastError());
    return removed != 0;
  }
  if (isFolder(info)) {
    errno = EISDIR;
    return false;
  }
  if (info.nNumberOfLinks <= 1) return true;
  if (::DeleteFileW(path.c_str())) return true;
  setErrnoFromWindowsError(::GetLastError());
  return false;
}

DWORD dataAccessOf(WorkFileAccess access) {
  switch (access) {
    case WorkFileAccess::read:
      return GENERIC_READ;
    case WorkFileAccess::writeAfresh:
      return GENERIC_WRITE;
    case WorkFileAccess::appendTo:
      return FILE_APPEND_DATA | SYNCHRONIZE;
    case WorkFileAccess::update:
    case WorkFileAccess::updateAfresh:
      break;
  }
  return GENERIC_READ | GENERIC_WRITE;
}

// Every access can read the attributes, which the checks after the opening look at.
DWORD accessOf(WorkFileAccess access) {
  return FILE_READ_ATTRIBUTES | dataAccessOf(access);
}

bool emptiesFile(WorkFileAccess access) {
  return access == WorkFileAccess::writeAfresh || access == WorkFileAccess::updateAfresh;
}

HANDLE failedWith(HANDLE file, int error) {
  ::CloseHandle(file);
  errno = error;
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE openWorkHandle(const std::wstring& path, WorkFileAccess access, bool inherit) {
  const bool reading = access == WorkFileAccess::read;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  for (int round = 0; round < 3; ++round) {
    if (!reading && !clearWorkFilePlace(path)) return INVALID_HANDLE_VALUE;
    // The reparse point itself is opened, never what it leads to: a link planted since the
    // look is found below.
    HANDLE file =
        ::CreateFileW(path.c_str(), accessOf(access), kShareAll, inherit ? &inherited : nullptr,
                      reading ? OPEN_EXISTING : OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      setErrnoFromWindowsError(::GetLastError());
      return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file, &info) || ::GetFileType(file) != FILE_TYPE_DISK) {
      return failedWith(file, EINVAL);
    }
    if (!isLink(info) && !isFolder(info) && (reading || info.nNumberOfLinks <= 1)) {
      if (emptiesFile(access) && !::SetEndOfFile(file)) {
        setErrnoFromWindowsError(::GetLastError());
        return failedWith(file, errno);
      }
      return file;
    }
    if (reading) return failedWith(file, isFolder(info) ? EISDIR : ELOOP);
    ::CloseHandle(file);
  }
  errno = EBUSY;
  return INVALID_HANDLE_VALUE;
}

namespace {

int descriptorFlagsOf(WorkFileAccess access) {
  switch (access) {
    case WorkFileAccess::read:
      return _O_RDONLY;
    case WorkFileAccess::writeAfresh:
      return _O_WRONLY;
    case WorkFileAccess::appendTo:
      return _O_WRONLY | _O_APPEND;
    case WorkFileAccess::update:
    case WorkFileAccess::updateAfresh:
      break;
  }
  return _O_RDWR;
}

std::FILE* streamOf(HANDLE file, int flags, const char* mode) {
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), flags | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = ::_fdopen(descriptor, mode);
  if (!stream) ::_close(descriptor);
  return stream;
}

}  // namespace

std::FILE* openWorkFile(const std::string& path, const char* mode) {
  const WorkFileAccess access = workFileAccessOf(mode);
  return streamOf(openWorkHandle(wideText(path), access), descriptorFlagsOf(access), mode);
}

std::FILE* openPlainFile(const std::string& path) {
  // A link is followed here: the file is the user's, named by the user.
  HANDLE file = ::CreateFileW(wideText(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    setErrnoFromWindowsError(::GetLastError());
    return nullptr;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      isFolder(info)) {
    failedWith(file, EINVAL);
    return nullptr;
  }
  return streamOf(file, _O_RDONLY, "rb");
}

bool isPlainWorkFile(const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info;
  return entryInformation(wideText(path), info) && !isLink(info) && !isFolder(info);
}

}  // namespace vorkal
