/*
 * Supplies process numbers to tests through the Win32 API: one from a short cmd.exe run that is
 * waited for, one from a snapshot of the system's process list.
 */
#include <windows.h>
// After windows.h:
#include <tlhelp32.h>

#include <stdexcept>
#include <string>

#include "support/other_processes.h"

namespace vorkal::testing {

int endedProcessId() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets the buffer of a mutable string and
  // not a literal.
  std::wstring line = L"cmd.exe /c exit 0";
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &process)) {
    throw std::runtime_error("cmd.exe could not be started");
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(process.dwProcessId);
}

int runningProcessId() {
  // The first process of the system's list other than this one and the idle process.
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  int found = 0;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && found == 0;
       more = ::Process32NextW(snapshot, &entry)) {
    if (entry.th32ProcessID != 0 && entry.th32ProcessID != ::GetCurrentProcessId()) {
      // Setting a nonzero number also ends the loop.
      found = static_cast<int>(entry.th32ProcessID);
    }
  }
  ::CloseHandle(snapshot);
  if (found == 0) throw std::runtime_error("no other process");
  return found;
}

}  // namespace vorkal::testing
