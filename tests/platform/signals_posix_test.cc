#include "platform/signals_posix.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/console_posix.h"
#include "platform/files.h"
#include "platform/processes_posix.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Waits until `path` exists, but not for ever.
bool awaitFile(const std::string& path) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(path) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(milliseconds(5));
  }
  return fs::exists(path);
}

// True when the child process ends within `time`; its wait status goes to `status`.
bool endsWithin(pid_t child, milliseconds time, int& status) {
  const auto giveUp = std::chrono::steady_clock::now() + time;
  do {
    if (::waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(milliseconds(5));
  } while (std::chrono::steady_clock::now() < giveUp);
  return false;
}

// An editor that marks its start, waits for "go", then writes the file it was given.
void writeWaitingEditor() {
  writeFile("editor",
            "#!/bin/sh\n: > started\n"
            "n=0; while [ ! -e go ] && [ $n -lt 2000 ]; do sleep 0.01; n=$((n+1)); done\n"
            "echo edited > \"$1\"\n");
  fs::permissions("editor", fs::perms::owner_all);
}

// A child process that runs the program's way: its handlers on, the editor on "cell.txt",
// then the mark "returned" (where the edit is stored), the question whether it was asked to
// end meanwhile, and the mark "went on".
pid_t startProgramWithEditor() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("VISUAL", "./editor", 1);
    installProgramSignalHandlers();
    PosixProcesses processes;
    processes.runEditor("cell.txt");
    writeFile("returned", "");
    processes.endIfAskedToEnd();
    writeFile("went on", "");
    ::_exit(0);
  }
  return child;
}

TEST(ProgramSignals, ASignalWaitsForTheEditorToReturn) {
  const struct {
    int signalNumber;
    bool endsTheProgram;  // else the signal belongs to the editor, and the program goes on
  } cases[] = {{SIGTERM, true}, {SIGHUP, true}, {SIGINT, false}, {SIGQUIT, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::strsignal(c.signalNumber));
    ScopedWorkDir workDir;
    writeWaitingEditor();
    const pid_t program = startProgramWithEditor();
    ASSERT_GT(program, 0);
    ASSERT_TRUE(awaitFile("started"));
    ::kill(program, c.signalNumber);
    int status = 0;
    // The program would end at once if the signal were not held: give it time to do so.
    const bool endedUnderTheEditor = endsWithin(program, milliseconds(300), status);
    EXPECT_FALSE(endedUnderTheEditor);
    writeFile("go", "");
    if (!endedUnderTheEditor && !endsWithin(program, std::chrono::seconds(20), status)) {
      ::kill(program, SIGKILL);
      ::waitpid(program, &status, 0);
      FAIL() << "the program did not end";
    }
    EXPECT_EQ(fileText("cell.txt"), "edited\n");
    // The program goes on to store the edit in every case.
    EXPECT_TRUE(fs::exists("returned"));
    if (c.endsTheProgram) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber);
      EXPECT_FALSE(fs::exists("went on"));
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_TRUE(fs::exists("went on"));
    }
  }
}

// Between the editor's return and the stored edit (its conversion, the rewrite of a large
// table), TERM and HUP wait as well; once the edit is stored they end the program at once.
TEST(ProgramSignals, AnEndingSignalAfterTheEditorWaitsForTheEditToBeStored) {
  for (int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signalNumber));
    ScopedWorkDir workDir;
    writeFile("editor", "#!/bin/sh\necho edited > \"$1\"\n");
    fs::permissions("editor", fs::perms::owner_all);
    const pid_t program = ::fork();
    if (program == 0) {
      ::setenv("VISUAL", "./editor", 1);
      installProgramSignalHandlers();
      PosixProcesses processes;
      processes.runEditor("cell.txt");
      writeFile("returned", "");
      while (!fs::exists("go")) std::this_thread::sleep_for(milliseconds(5));
      writeFile("stored", "");
      processes.endIfAskedToEnd();
      writeFile("went on", "");
      ::_exit(0);
    }
    ASSERT_TRUE(awaitFile("returned"));
    ::kill(program, signalNumber);
    int status = 0;
    EXPECT_FALSE(endsWithin(program, milliseconds(300), status));
    writeFile("go", "");
    ASSERT_TRUE(endsWithin(program, std::chrono::seconds(20), status));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
    EXPECT_TRUE(fs::exists("stored"));
    EXPECT_FALSE(fs::exists("went on"));
  }
}

TEST(ProgramSignals, AnEndingSignalRemovesTheTemporariesOfWritersInProgress) {
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signalNumber));
    ScopedWorkDir workDir;
    writeFile("wrk_01.txt", "old table");
    fs::create_directory("pages");
    const pid_t program = ::fork();
    if (program == 0) {
      installProgramSignalHandlers();
      AtomicFileWriter table("wrk_01.txt");
      AtomicFileWriter page("pages/f_plan.csv");
      table.write("half of the new table");
      page.write("half a page");
      ::chdir("pages");  // the temporaries are found where they were made
      writeFile("../writing", "");
      ::pause();
      ::_exit(0);
    }
    ASSERT_TRUE(awaitFile("writing"));
    ::kill(program, signalNumber);
    int status = 0;
    ::waitpid(program, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
    EXPECT_EQ(fileText("wrk_01.txt"), "old table");
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
      left.push_back(entry.path().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"./pages", "./writing", "./wrk_01.txt"}));
  }
}

// Writes text to standard output at once.
void say(const std::string& text) {
  (void)::write(STDOUT_FILENO, text.data(), text.size());
}

// The program of the job-control test, in the foreground of its terminal: it takes the
// console, reads one key and names it.
[[noreturn]] void runConsoleProgram() {
  while (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) ::usleep(1000);
  installProgramSignalHandlers();
  {
    PosixConsole console;
    console.print("ready\n");
    const std::string key = console.readKey();
    console.print("key " + key + "\n");
  }
  ::_exit(0);
}

// A small job-control shell on the terminal that is its standard input: it runs the program
// in the foreground, and when Ctrl-Z stops it, reports the terminal's mode, puts the
// terminal in its own line mode (as a shell does for its prompt) and continues the program
// in the foreground (`fg`).
[[noreturn]] void runJobControlShell() {
  const pid_t program = ::fork();
  if (program == 0) {
    ::setpgid(0, 0);
    runConsoleProgram();
  }
  ::setpgid(program, program);
  ::signal(SIGTTOU, SIG_IGN);
  ::tcsetpgrp(STDIN_FILENO, program);
  int status = 0;
  ::waitpid(program, &status, WUNTRACED);
  if (!WIFSTOPPED(status)) {
    say("not stopped\n");
    ::_exit(1);
  }
  ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
  termios mode{};
  ::tcgetattr(STDIN_FILENO, &mode);
  say(std::string("stopped: echo ") + ((mode.c_lflag & ECHO) ? "on" : "off") + ", lines " +
      ((mode.c_lflag & ICANON) ? "on" : "off") + "\n");
  mode.c_lflag |= ECHO | ICANON;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  ::tcsetpgrp(STDIN_FILENO, program);
  ::kill(-program, SIGCONT);
  ::waitpid(program, &status, 0);
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100);
}

// Reads the terminal's output until it holds `awaited`, but not for ever.
bool readUntil(int master, std::string& output, const std::string& awaited) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (output.find(awaited) == std::string::npos) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char chunk[256];
    const ssize_t got = ::read(master, chunk, sizeof chunk);
    if (got <= 0) return false;
    output.append(chunk, static_cast<std::size_t>(got));
  }
  return true;
}

// Waits until the terminal is out of line mode (the program's raw mode), but not for ever.
bool awaitRawMode(int master) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  termios mode{};
  while (::tcgetattr(master, &mode) == 0 && (mode.c_lflag & ICANON)) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

TEST(ProgramSignals, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  int master = -1;
  int terminal = -1;
  ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  const pid_t shell = ::fork();
  if (shell == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    for (int fd : {0, 1, 2}) ::dup2(terminal, fd);
    ::close(terminal);
    runJobControlShell();
  }
  ::close(terminal);
  std::string output;
  EXPECT_TRUE(readUntil(master, output, "ready")) << output;
  (void)::write(master, "\x1a", 1);  // Ctrl-Z
  EXPECT_TRUE(readUntil(master, output, "stopped: ")) << output;
  EXPECT_TRUE(readUntil(master, output, "\n")) << output;
  EXPECT_NE(output.find("stopped: echo on, lines on"), std::string::npos) << output;
  // After `fg` one key, without Enter and without echo, reaches the program.
  EXPECT_TRUE(awaitRawMode(master)) << "the terminal stayed in line mode";
  (void)::write(master, "x", 1);
  const bool named = readUntil(master, output, "key x");
  EXPECT_TRUE(named) << output;
  EXPECT_EQ(output.find("x"), output.find("key x") + 4) << "the key was echoed: " << output;
  // A program left waiting for its key gets HUP when its shell and terminal go.
  if (!named) ::kill(shell, SIGKILL);
  int status = 0;
  ::waitpid(shell, &status, 0);
  ::close(master);
  EXPECT_TRUE(named && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace vorkal
