// The pipe runs of e2e/pty_runner.h on Windows; there are no pseudo-terminal runs here.
#include <windows.h>

#include <filesystem>
#include <thread>

#include "e2e/pty_runner.h"
#include "platform/file_paths.h"
#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;

// The program's names and command lines are UTF-8, as in the program itself.
std::wstring wide(const std::string& text) {
  // MultiByteToWideChar fails when it is given a length of zero, so an empty text is answered
  // before the call.
  if (text.empty()) return {};
  // The first call has no buffer and only counts the UTF-16 units; the second fills a string of
  // that size. The length goes in explicitly, so no closing NUL is counted or ends up in the
  // result.
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
  return result;
}

// Quotes one argument so that the usual Windows splitting of a command line gives it back
// unchanged. Backslashes are only counted until the next character shows whether they stand before
// a quote. An argument without blanks or quotes goes through as it is, and an empty one becomes ""
// so that it is not lost.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1: one and a quote turn into three and the quote.
    // Before any other character they keep their number, so C:\my dir keeps its single one.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  // Backslashes at the end are doubled, or the last of them would escape the closing quote.
  out.append(backslashes * 2, L'\\');
  return out + L'"';
}

// The program of argv[0], relative to the run's directory; ".exe" is added when only the
// name with it exists.
std::string programPath(const ProgramLaunch& launch) {
  fs::path program = systemPath(launch.argv.at(0));
  if (program.is_relative()) program = systemPath(launch.directory) / program;
  if (!fs::exists(program) && fs::exists(systemPath(nameOfPath(program) + ".exe"))) {
    program += ".exe";
  }
  return nameOfPath(program.lexically_normal());
}

// A pipe whose `childEnd` (0 reads, 1 writes) the program inherits.
bool makePipe(HANDLE ends[2], int childEnd) {
  // With null attributes neither end is inherited, and only the program's own end is then marked.
  // If the program also held the writing end of its input, it would never see that input end.
  if (!::CreatePipe(&ends[0], &ends[1], nullptr, 0)) return false;
  return ::SetHandleInformation(ends[childEnd], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

void readAll(HANDLE from, std::string& into) {
  char chunk[4096];
  DWORD got = 0;
  while (::ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0) into.append(chunk, got);
}

}  // namespace

std::vector<std::string> sealedEnvironment(const std::string& home, int columns, int rows,
                                           const std::vector<std::string>& extra) {
  std::vector<std::string> environment{
      "COLUMNS=" + std::to_string(columns),
      "LINES=" + std::to_string(rows),
      "USERPROFILE=" + home,
      "TEMP=" + home,
      "TMP=" + home,
      "PATH=C:\\windows\\system32;C:\\windows",
  };
  // The system's own folder: a program cannot start without it.
  for (const char* name : {"SystemRoot", "windir", "SystemDrive"}) {
    // A name that the test's own environment lacks is left out.
    if (const char* value = std::getenv(name))
      environment.push_back(name + ("=" + std::string(value)));
  }
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

ProgramLaunch installProgram(const std::string& directory, const std::string& programName,
                             int columns, int rows) {
  const fs::path here = systemPath(directory);
  const auto overwrite = fs::copy_options::overwrite_existing;
  fs::copy_file(VORKAL_PROGRAM_PATH, here / (programName + ".exe"), overwrite);
  fs::copy_file(VORKAL_CONVERTCP_PATH, here / "convertcp.exe", overwrite);
  fs::copy_file(VORKAL_WORDMILL_PATH, here / "wordmill_index.exe", overwrite);
  const auto page = here / "oglasi.htm";
  writeFile(nameOfPath(page), "<html><body>\n<p>Notes in a table.</p>\n</body></html>\n");
  ProgramLaunch launch{
      {programName + ".exe"},
      directory,
      sealedEnvironment(directory, columns, rows, {"VORKAL_AD_URL=file://" + nameOfPath(page)})};
  launch.columns = columns;
  launch.rows = rows;
  return launch;
}

ProgramRun runWithPipes(const ProgramLaunch& launch, const std::string& input) {
  ProgramRun run;
  HANDLE in[2], out[2], err[2];
  if (!makePipe(in, 0) || !makePipe(out, 1) || !makePipe(err, 1)) {
    run.failure = "CreatePipe failed";
    return run;
  }
  // The full path goes to CreateProcessW as the program, so no search takes place; the command
  // line repeats it, quoted, as the program's argument 0.
  const std::wstring program = wide(programPath(launch));
  std::wstring line = quoted(program);
  for (std::size_t i = 1; i < launch.argv.size(); ++i) line += L" " + quoted(wide(launch.argv[i]));
  // The block is a row of NUL-terminated entries closed by one more NUL, as in A=1, NUL, B=2, NUL,
  // NUL. It is wide text, which CREATE_UNICODE_ENVIRONMENT has to announce.
  std::wstring environment;
  for (const auto& entry : launch.environment) environment += wide(entry) + L'\0';
  environment += L'\0';
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in[0];
  startup.hStdOutput = out[1];
  startup.hStdError = err[1];
  PROCESS_INFORMATION process{};
  const std::wstring directory = wide(launch.directory);
  const BOOL started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                        directory.c_str(), &startup, &process);
  // The program has its own copies by now. While this process kept the writing ends, the readers
  // below would never see the output end.
  for (HANDLE childEnd : {in[0], out[1], err[1]}) ::CloseHandle(childEnd);
  if (!started) {
    for (HANDLE ours : {in[1], out[0], err[0]}) ::CloseHandle(ours);
    run.failure = "CreateProcessW failed: " + std::to_string(::GetLastError());
    return run;
  }
  ::CloseHandle(process.hThread);
  // A program that stops before reading all of its input must not hold the test up.
  std::thread writer([&input, to = in[1]] {
    // Writing fails once nobody holds the reading end, which ends the loop. Closing the handle
    // afterwards tells the program that its input is over, at once when the input is empty.
    DWORD written = 0;
    std::size_t sent = 0;
    while (sent < input.size() &&
           ::WriteFile(to, input.data() + sent, static_cast<DWORD>(input.size() - sent), &written,
                       nullptr)) {
      sent += written;
    }
    ::CloseHandle(to);
  });
  // Each output has a thread of its own, so a full pipe on one cannot block the program while the
  // other is being read.
  std::thread outputReader([&run, from = out[0]] { readAll(from, run.output); });
  std::thread errorReader([&run, from = err[0]] { readAll(from, run.errors); });
  const auto timeout = static_cast<DWORD>(launch.timeout.count());
  // TerminateProcess returns before the process is gone, so a second wait comes before the exit
  // code is read.
  if (::WaitForSingleObject(process.hProcess, timeout) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.hProcess, 137);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    run.timedOut = true;
    run.failure = "the program did not end";
  }
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  run.exitStatus = static_cast<int>(status);
  ::CloseHandle(process.hProcess);
  // The threads are joined before the reading ends are closed and before run is returned, since
  // they use both.
  writer.join();
  outputReader.join();
  errorReader.join();
  ::CloseHandle(out[0]);
  ::CloseHandle(err[0]);
  return run;
}

}  // namespace vorkal::testing
