/*
 * Runs small cmd scripts through runBounded and checks how each run ends: with the program's own
 * status inside its bounds, with 127 when it cannot be started, and with kRunOutOfBounds when the
 * watched file or the deadline passes its limit. Each test fills in only the RunBounds fields it
 * needs.
 */
#include "platform/processes_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

std::uintmax_t sizeOf(const char* path) {
  std::error_code ignored;
  const auto size = std::filesystem::file_size(path, ignored);
  // A file that is missing or cannot be read counts as 0 bytes instead of throwing.
  return ignored ? 0 : size;
}

TEST(WindowsBoundedRun, AProgramWithinItsBoundsGivesItsStatusAndItsOutputToTheLog) {
  ScopedWorkDir workDir;
  // The second line goes to standard error, so the log has to collect both streams.
  writeFile("say.cmd", "@echo said\r\n@echo warned 1>&2\r\n@exit 3\r\n");
  WindowsProcesses processes;
  RunBounds bounds;
  bounds.deadlineMilliseconds = 60'000;
  bounds.logFile = "say.log";
  EXPECT_EQ(processes.runBounded({"cmd.exe", "/c", "say.cmd"}, bounds), 3);
  const std::string log = fileText("say.log");
  EXPECT_NE(log.find("said"), std::string::npos) << log;
  EXPECT_NE(log.find("warned"), std::string::npos) << log;
  EXPECT_EQ(processes.runBounded({"no_such_program_here"}, bounds), 127);
}

// Regression: the fetch ran unbounded on Windows. The program here starts another that
// writes without end; both end when the watched file passes its limit, or at the deadline.
TEST(WindowsBoundedRun, AProgramPastABoundEndsWithWhatItStarted) {
  ScopedWorkDir workDir;
  writeFile("outer.cmd", "@cmd /c inner.cmd\r\n");
  writeFile("inner.cmd",
            ":again\r\n@echo 0123456789012345678901234567890123456789>>grown.txt\r\n"
            "@goto again\r\n");
  writeFile("idle.cmd", ":again\r\n@goto again\r\n");
  WindowsProcesses processes;
  RunBounds bySize;
  // Only a backstop here: the growing file should pass its limit long before two minutes are over.
  bySize.deadlineMilliseconds = 120'000;
  bySize.watchedFile = "grown.txt";
  bySize.watchedFileLimit = 2000;
  EXPECT_EQ(processes.runBounded({"cmd.exe", "/c", "outer.cmd"}, bySize), kRunOutOfBounds);
  const auto ended = sizeOf("grown.txt");
  EXPECT_GT(ended, 2000u);
  ::Sleep(500);
  // An unchanged size half a second later shows that the inner script ended too, not just the
  // outer one.
  EXPECT_EQ(sizeOf("grown.txt"), ended) << "the program it started still writes";

  RunBounds byTime;
  // The idle script writes nothing and no file is watched, so only the deadline can end it.
  byTime.deadlineMilliseconds = 300;
  EXPECT_EQ(processes.runBounded({"cmd.exe", "/c", "idle.cmd"}, byTime), kRunOutOfBounds);
}

}  // namespace
}  // namespace vorkal
