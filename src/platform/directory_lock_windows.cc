#include <windows.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/directory_lock.h"
#include "platform/processes.h"
#include "platform/windows_text_windows.h"
#include "platform/work_files_windows.h"

namespace vorkal {
namespace {

// The lock covers one byte far beyond the process number, so that a second program can
// still read the number: a locked range cannot be read by other handles.
OVERLAPPED lockedByte() {
  OVERLAPPED at{};
  at.Offset = 0;
  at.OffsetHigh = 1;  // 4 GiB
  return at;
}

int readHolder(HANDLE file) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    char text[32];
    DWORD got = 0;
    OVERLAPPED start{};
    if (::ReadFile(file, text, sizeof text - 1, &got, &start) && got > 0) {
      int holder = 0;
      std::from_chars(text, text + got, holder);
      return holder;
    }
    ::Sleep(10);  // the holder writes its number just after it takes the lock
  }
  return 0;
}

Failure failureOfErrno(int error) {
  return {causeOfError(error), std::strerror(error)};
}

Failure failureOf(DWORD error) {
  setErrnoFromWindowsError(error);
  return failureOfErrno(errno);
}

// A lock file that was given a second name is made afresh (see openWorkHandle), which would
// slip past a program that holds the lock on it: such a file is first asked whether it is
// held. The number of its holder, or nullopt.
std::optional<int> holderOfFileWithOtherNames(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  std::optional<int> holder;
  if (::GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 1 &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0) {
    OVERLAPPED at = lockedByte();
    if (::LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      ::UnlockFileEx(file, 0, 1, 0, &at);
    } else {
      holder = readHolder(file);
    }
  }
  ::CloseHandle(file);
  return holder;
}

}  // namespace

DirectoryLock::Result DirectoryLock::take(const std::string& path) {
  release();
  const std::wstring name = wideText(path);
  if (const auto holder = holderOfFileWithOtherNames(name)) return {false, *holder, {}};
  // A work file: a link or a file of other names in its place is made afresh, so the process
  // number is never written through another name. Not inherited: a started program would
  // otherwise keep the lock after this one ends.
  HANDLE file = openWorkHandle(name, WorkFileAccess::update);
  if (file == INVALID_HANDLE_VALUE) return {false, 0, failureOfErrno(errno)};
  OVERLAPPED at = lockedByte();
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = ::GetLastError();
    Result result{false, 0, {}};
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
      result.holder = readHolder(file);
    } else {
      result.failure = failureOf(error);
    }
    ::CloseHandle(file);
    return result;
  }
  const std::string number = std::to_string(currentProcessId()) + "\r\n";
  DWORD written = 0;
  OVERLAPPED start{};
  if (!::WriteFile(file, number.data(), static_cast<DWORD>(number.size()), &written, &start) ||
      written != number.size() ||
      ::SetFilePointer(file, static_cast<LONG>(number.size()), nullptr, FILE_BEGIN) ==
          INVALID_SET_FILE_POINTER ||
      !::SetEndOfFile(file)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    return {false, 0, failureOf(error)};
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return {true, currentProcessId(), {}};
}

void DirectoryLock::release() {
  if (handle_ == -1) return;
  // Closing the handle lets the lock go.
  ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
}

}  // namespace vorkal
