#include "platform/processes_windows.h"

#include <windows.h>

#include <optional>

#include "platform/control_handler_windows.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/windows_text_windows.h"
#include "platform/work_files_windows.h"

namespace vorkal {

namespace {

constexpr int kCannotStart = 127;

bool hasDirectory(const std::string& name) {
  return name.find_first_of("/\\:") != std::string::npos;
}

// A bare program name is looked up in the working directory first (with or without its
// .exe), then left to the system's search (the program's own folder, the system folders,
// PATH).
std::string resolveProgram(const std::string& name) {
  if (hasDirectory(name)) return name;
  for (const std::string& candidate : {name, name + ".exe"}) {
    if (fileExists(candidate)) return currentDirectory() + "\\" + candidate;
  }
  return name;
}

std::wstring commandLine(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const auto& argument : argv) {
    if (!line.empty()) line += L' ';
    line += quotedArgument(wideText(argument));
  }
  return line;
}

// A handle that child programs inherit, opened on `path` (NUL for none).
HANDLE inheritableFile(const wchar_t* path, DWORD access, DWORD creation) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts a command line; the program's standard output and error go to NUL when `quiet`.
std::optional<HANDLE> start(std::wstring line, bool quiet) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE nul = INVALID_HANDLE_VALUE;
  if (quiet) {
    nul = inheritableFile(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = nul;
    startup.hStdError = nul;
  }
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, quiet, 0, nullptr,
                                        nullptr, &startup, &process);
  if (nul != INVALID_HANDLE_VALUE) ::CloseHandle(nul);
  if (!started) return std::nullopt;
  ::CloseHandle(process.hThread);
  return process.hProcess;
}

int waitFor(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD status = kCannotStart;
  ::GetExitCodeProcess(process, &status);
  ::CloseHandle(process);
  return static_cast<int>(status);
}

// A job whose programs end when its last handle closes: when this program ends, however it
// ends, the system ends them too. Null when the system gives none.
HANDLE jobEndingWithThisProgram() {
  HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    ::CloseHandle(job);
    return nullptr;
  }
  return job;
}

// Starts a command line without the console's input, its output and errors to `output`,
// with the creation `flags`, in `directory` (the present one when null).
std::optional<PROCESS_INFORMATION> startWithOutputTo(std::wstring& line, HANDLE output, DWORD flags,
                                                     const wchar_t* directory) {
  HANDLE input = inheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags,
                                        nullptr, directory, &startup, &process);
  if (input != INVALID_HANDLE_VALUE) ::CloseHandle(input);
  if (!started) return std::nullopt;
  return process;
}

// Starts a command line suspended, without the console's input, its output to `log`.
std::optional<PROCESS_INFORMATION> startSuspended(std::wstring line, HANDLE log) {
  return startWithOutputTo(line, log, CREATE_SUSPENDED, nullptr);
}

// Waits for a started program within the bounds; ends it (and what it started, when it is
// in `job`) when it passes one.
int waitWithin(HANDLE process, HANDLE job, const RunBounds& bounds) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    if (::WaitForSingleObject(process, 20) == WAIT_OBJECT_0) return waitFor(process);
    const bool late =
        bounds.deadlineMilliseconds > 0 &&
        ::GetTickCount64() - start >= static_cast<ULONGLONG>(bounds.deadlineMilliseconds);
    const bool tooLarge = !bounds.watchedFile.empty() &&
                          fileSize(bounds.watchedFile).value_or(0) > bounds.watchedFileLimit;
    if (late || tooLarge) {
      if (job == nullptr || !::TerminateJobObject(job, kRunOutOfBounds)) {
        ::TerminateProcess(process, kRunOutOfBounds);
      }
      waitFor(process);
      return kRunOutOfBounds;
    }
  }
}

int runAndWait(std::wstring line, bool quiet) {
  ForegroundProgramGuard waitingForIt;
  const auto process = start(std::move(line), quiet);
  return process ? waitFor(*process) : kCannotStart;
}

}  // namespace

const char* executableSuffix() {
  return ".exe";
}

int currentProcessId() {
  return static_cast<int>(::GetCurrentProcessId());
}

bool removeFilesDetached(const std::vector<std::string>&) {
  return false;  // the caller removes them itself
}

bool processIsRunning(int processId) {
  if (processId <= 0) return false;
  HANDLE process =
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;  // another user's
  DWORD status = 0;
  const bool running = ::GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

int WindowsProcesses::run(const std::vector<std::string>& argv) {
  if (argv.empty()) return kCannotStart;
  std::vector<std::string> resolved = argv;
  resolved[0] = resolveProgram(argv[0]);
  return runAndWait(commandLine(resolved), false);
}

int WindowsProcesses::runBounded(const std::vector<std::string>& argv, const RunBounds& bounds) {
  if (argv.empty()) return kCannotStart;
  std::vector<std::string> resolved = argv;
  resolved[0] = resolveProgram(argv[0]);
  // The log is a work file, never written through a link in its place.
  HANDLE log = bounds.logFile.empty()
                   ? inheritableFile(L"NUL", GENERIC_WRITE, OPEN_EXISTING)
                   : openWorkHandle(wideText(bounds.logFile), WorkFileAccess::writeAfresh, true);
  HANDLE job = jobEndingWithThisProgram();
  const auto process = startSuspended(commandLine(resolved), log);
  if (log != INVALID_HANDLE_VALUE) ::CloseHandle(log);
  if (!process) {
    if (job != nullptr) ::CloseHandle(job);
    return kCannotStart;
  }
  // In the job before it runs, so that whatever it starts is in it too. A system that
  // refuses (this program in a job that allows none inside) leaves the deadline to end it.
  if (job != nullptr && !::AssignProcessToJobObject(job, process->hProcess)) {
    ::CloseHandle(job);
    job = nullptr;
  }
  ::ResumeThread(process->hThread);
  ::CloseHandle(process->hThread);
  const int status = waitWithin(process->hProcess, job, bounds);
  if (job != nullptr) ::CloseHandle(job);  // ends what the program left running
  return status;
}

bool WindowsProcesses::startDetached(const std::vector<std::string>& argv,
                                     const std::string& workingDirectory,
                                     const std::string& logFile) {
  if (argv.empty()) return false;
  // The program is found from here, before it starts in its own directory.
  std::vector<std::string> resolved = argv;
  resolved[0] = resolveProgram(argv[0]);
  std::wstring line = commandLine(resolved);
  const std::wstring directory = wideText(workingDirectory);
  const std::wstring log = directory + L"\\" + wideText(logFile);
  HANDLE output = openWorkHandle(log, WorkFileAccess::appendTo, true);
  // Without the console: closing it or a Ctrl-C in it does not end the index program.
  const auto process = startWithOutputTo(line, output, DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP,
                                         directory.c_str());
  if (output != INVALID_HANDLE_VALUE) ::CloseHandle(output);
  if (!process) return false;
  ::CloseHandle(process->hThread);
  ::CloseHandle(process->hProcess);
  return true;
}

int WindowsProcesses::runEditor(const std::string& file) {
  // A setting of blanks only names no editor.
  const auto named = [](const char* name) -> std::optional<std::string> {
    auto value = environmentVariable(name);
    if (value && value->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return value;
  };
  const std::string editor = named("VISUAL").value_or(named("EDITOR").value_or("notepad"));
  // The setting is a command line ("notepad", "C:\Tools\ed.cmd", "code --wait"); the file
  // is one quoted argument after it, so that its name never adds to the command.
  return runAndWait(wideText(editor) + L" " + quotedArgument(wideText(file)), false);
}

bool WindowsProcesses::openFileManager(const std::string& directory) {
  const std::string manager = environmentVariable("VORKAL_FILE_MANAGER").value_or("explorer");
  // Explorer ends with status 1 when it has opened the window: only a start counts.
  return runAndWait(commandLine({resolveProgram(manager), directory}), true) != kCannotStart;
}

}  // namespace vorkal
