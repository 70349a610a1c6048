#include "platform/signals_posix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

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
// then the mark "returned".
pid_t startProgramWithEditor() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("VISUAL", "./editor", 1);
    installProgramSignalHandlers();
    PosixProcesses processes;
    processes.runEditor("cell.txt");
    writeFile("returned", "");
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
    if (c.endsTheProgram) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber);
      EXPECT_FALSE(fs::exists("returned"));
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_TRUE(fs::exists("returned"));
    }
  }
}

}  // namespace
}  // namespace vorkal
