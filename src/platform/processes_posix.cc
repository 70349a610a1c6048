#include "platform/processes_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/signals_posix.h"
#include "platform/work_files_posix.h"

extern char** environ;

namespace vorkal {

namespace {

constexpr int kCannotStart = 127;

// A bare program name is looked up in the working directory first, then on PATH.
std::string resolveProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  std::string local = "./" + name;
  if (::access(local.c_str(), X_OK) == 0) return local;
  return name;
}

std::string currentDirectoryPath() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::vector<char*> argumentPointers(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (const auto& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

int waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kCannotStart;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Runs and waits; `quiet` sends the program's output to /dev/null.
int spawnAndWait(const std::vector<std::string>& argv, bool quiet) {
  if (argv.empty()) return kCannotStart;
  const std::string program = resolveProgram(argv[0]);
  auto pointers = argumentPointers(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ForegroundProgramGuard waitingForIt;
  pid_t child = 0;
  const int error =
      ::posix_spawnp(&child, program.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return kCannotStart;
  return waitFor(child);
}

}  // namespace

const char* executableSuffix() {
  return "";
}

int currentProcessId() {
  return static_cast<int>(::getpid());
}

bool removeFilesDetached(const std::vector<std::string>& paths) {
  // The system's rm, started as every program is (the caller waits only until it runs): the
  // program's files, the directory lock among them, close as it starts, so none outlives the
  // program. Nobody waits for it either: the program is about to end, and init takes it over.
  std::vector<std::string> argv{"rm", "-f", "--"};
  argv.insert(argv.end(), paths.begin(), paths.end());
  auto pointers = argumentPointers(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
  }
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, "rm", &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0;
}

bool processIsRunning(int processId) {
  // Signal 0 only asks; a process of another user answers "not permitted".
  return processId > 0 && (::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM);
}

int PosixProcesses::run(const std::vector<std::string>& argv) {
  return spawnAndWait(argv, false);
}

int PosixProcesses::runBounded(const std::vector<std::string>& argv, const RunBounds& bounds) {
  if (argv.empty()) return kCannotStart;
  const std::string program = resolveProgram(argv[0]);
  auto pointers = argumentPointers(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The log is a work file: opened here, never through a link in its place.
  const int log = bounds.logFile.empty()
                      ? -1
                      : openWorkDescriptor(bounds.logFile.c_str(), WorkFileAccess::writeAfresh);
  if (log >= 0) {
    posix_spawn_file_actions_adddup2(&actions, log, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  int error = 0;
  {
    BoundedChildGuard endsWithProgram;
    error = ::posix_spawnp(&child, program.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (log >= 0) ::close(log);
    if (error != 0) return kCannotStart;
    endsWithProgram.set(static_cast<int>(child));
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(child, &status, WNOHANG);
      if (done == child) {
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      }
      if (done < 0 && errno != EINTR) return kCannotStart;
      const auto elapsed = std::chrono::steady_clock::now() - start;
      const bool late = bounds.deadlineMilliseconds > 0 &&
                        elapsed >= std::chrono::milliseconds(bounds.deadlineMilliseconds);
      const bool tooLarge = !bounds.watchedFile.empty() &&
                            fileSize(bounds.watchedFile).value_or(0) > bounds.watchedFileLimit;
      if (late || tooLarge) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return kRunOutOfBounds;
      }
      ::usleep(20 * 1000);
    }
  }
}

bool PosixProcesses::startDetached(const std::vector<std::string>& argv,
                                   const std::string& workingDirectory,
                                   const std::string& logFile) {
  if (argv.empty()) return false;
  // The program is found from here, before the child changes into its own directory.
  std::string program = resolveProgram(argv[0]);
  if (program.rfind("./", 0) == 0) program = currentDirectoryPath() + program.substr(1);
  // The grandchild reports a failed exec through a pipe that exec closes on success.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    ::close(report[0]);
    if (::fork() != 0) ::_exit(0);  // the grandchild is adopted by init: no zombie here
    ::setsid();
    if (::chdir(workingDirectory.c_str()) != 0) {
      const char failed = 1;
      (void)::write(report[1], &failed, 1);
      ::_exit(kCannotStart);
    }
    // Close-on-exec: the program keeps only the copies on its standard streams.
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // A link in the log's place goes, instead of leading the log to another file.
    const int log = openWorkDescriptor(logFile.c_str(), WorkFileAccess::appendTo);
    if (input >= 0) ::dup2(input, STDIN_FILENO);
    if (log >= 0) {
      ::dup2(log, STDOUT_FILENO);
      ::dup2(log, STDERR_FILENO);
    }
    auto pointers = argumentPointers(argv);
    ::execvp(program.c_str(), pointers.data());
    const char failed = 1;
    (void)::write(report[1], &failed, 1);
    ::_exit(kCannotStart);
  }
  ::close(report[1]);
  waitFor(child);
  char failed = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &failed, 1);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  return got == 0;
}

int PosixProcesses::runEditor(const std::string& file) {
  // A setting of blanks only names no editor: it would reach the shell as an empty command.
  const auto named = [](const char* name) -> std::optional<std::string> {
    auto value = environmentVariable(name);
    if (value && value->find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return value;
  };
  const std::string editor = named("VISUAL").value_or(named("EDITOR").value_or("vi"));
  // Ending now would lose the text the user is writing: it is stored first.
  holdEndingSignals();
  // The file name goes in as "$1", so it is never read as part of the command.
  return spawnAndWait({"/bin/sh", "-c", editor + " \"$1\"", "sh", file}, false);
}

void PosixProcesses::endIfAskedToEnd() {
  endIfEndingSignalHeld();
}

bool PosixProcesses::openFileManager(const std::string& directory) {
  const std::string manager = environmentVariable("VORKAL_FILE_MANAGER").value_or("xdg-open");
  // xdg-open starts the file manager and ends; it fails when it finds none to start.
  return spawnAndWait({manager, directory}, true) == 0;
}

}  // namespace vorkal
