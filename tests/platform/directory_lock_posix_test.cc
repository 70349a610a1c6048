#include "platform/directory_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

bool awaitFile(const std::string& name) {
  for (int i = 0; i < 1000; ++i) {
    if (std::filesystem::exists(name) && !fileText(name).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A holder that is killed lets the lock go, even while a program it started detached (as
// the word-index program is) still runs; until then a second taker finds its number and
// changes nothing.
TEST(DirectoryLockPosix, AKilledHoldersLockIsTakenOverWhileItsChildRuns) {
  ScopedWorkDir workDir;
  std::filesystem::create_directory("sub");
  const pid_t holder = ::fork();
  if (holder == 0) {
    DirectoryLock lock;
    if (!lock.take("f_lock.txt").taken) ::_exit(1);
    PosixProcesses processes;
    processes.startDetached({"/bin/sh", "-c", "echo $$ > ../child.pid; exec sleep 60"}, "sub",
                            "log.txt");
    ::pause();
    ::_exit(0);
  }
  ASSERT_TRUE(awaitFile("child.pid"));
  const int child = std::stoi(fileText("child.pid"));
  ASSERT_TRUE(awaitFile("f_lock.txt"));

  DirectoryLock second;
  const DirectoryLock::Result refused = second.take("f_lock.txt");
  EXPECT_FALSE(refused.taken);
  EXPECT_EQ(refused.failure, std::nullopt);
  EXPECT_EQ(refused.holder, holder);
  EXPECT_EQ(fileText("f_lock.txt"), std::to_string(holder) + "\r\n");

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // The go-between that started the child detached may still be on its way out for a moment,
  // holding the lock it was forked with; the child itself, which runs on, must not hold it.
  DirectoryLock::Result taken = second.take("f_lock.txt");
  for (int tries = 0; !taken.taken && tries < 500; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    taken = second.take("f_lock.txt");
  }
  ::kill(child, SIGKILL);
  EXPECT_TRUE(taken.taken);
  EXPECT_EQ(taken.holder, static_cast<int>(::getpid()));
  EXPECT_EQ(fileText("f_lock.txt"), std::to_string(::getpid()) + "\r\n");
}

}  // namespace
}  // namespace vorkal
