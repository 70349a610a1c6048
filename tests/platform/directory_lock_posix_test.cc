#include "platform/directory_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

// A planted lock file: the process number never reaches the file it leads to, or another
// name of it; the lock is taken on a file made afresh.
TEST(DirectoryLockPosix, APlantedLockFileIsMadeAfreshNeverWrittenThrough) {
  const struct {
    const char* name;
    std::function<void()> plant;
  } cases[] = {
      {"a second name of the table",
       [] { std::filesystem::create_hard_link("plan.csv", "f_lock.txt"); }},
      {"a link to a file outside",
       [] { std::filesystem::create_symlink("../outside/precious.txt", "f_lock.txt"); }},
      {"a link that leads nowhere",
       [] { std::filesystem::create_symlink("../outside/new.txt", "f_lock.txt"); }},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("f_lock.txt", 0644), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedWorkDir workDir;
    std::filesystem::create_directories("outside");
    writeFile("outside/precious.txt", "PRECIOUS");
    std::filesystem::create_directories("work");
    std::filesystem::current_path("work");
    writeFile("plan.csv", "Name;Note\r\n");
    c.plant();
    {
      DirectoryLock lock;
      const DirectoryLock::Result taken = lock.take("f_lock.txt");
      EXPECT_TRUE(taken.taken) << taken.failure.value_or(Failure{}).detail;
      struct stat status;
      ASSERT_EQ(::lstat("f_lock.txt", &status), 0);
      EXPECT_TRUE(S_ISREG(status.st_mode));
      EXPECT_EQ(status.st_nlink, 1u);
      EXPECT_EQ(fileText("f_lock.txt"), std::to_string(::getpid()) + "\r\n");
    }
    EXPECT_EQ(fileText("plan.csv"), "Name;Note\r\n");
    EXPECT_EQ(fileText("../outside/precious.txt"), "PRECIOUS");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("../outside/new.txt")));
    std::filesystem::current_path("..");
  }
}

// A lock that cannot be taken says why, and the place keeps what it holds.
TEST(DirectoryLockPosix, ALockThatCannotBeTakenGivesItsCause) {
  ScopedWorkDir workDir;
  std::filesystem::create_directories("f_lock.txt/keep");
  DirectoryLock lock;
  const DirectoryLock::Result refused = lock.take("f_lock.txt");
  EXPECT_FALSE(refused.taken);
  ASSERT_TRUE(refused.failure.has_value());
  EXPECT_EQ(refused.failure->detail, "Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory("f_lock.txt/keep"));
  const DirectoryLock::Result missing = lock.take("no/such/f_lock.txt");
  ASSERT_TRUE(missing.failure.has_value());
  EXPECT_EQ(missing.failure->detail, "No such file or directory");
}

// A held lock file that someone gave a second name is not made afresh under its holder.
TEST(DirectoryLockPosix, AHeldLockFileWithASecondNameStillKeepsASecondProgramOut) {
  ScopedWorkDir workDir;
  const pid_t holder = ::fork();
  if (holder == 0) {
    DirectoryLock lock;
    if (!lock.take("f_lock.txt").taken) ::_exit(1);
    std::filesystem::create_hard_link("f_lock.txt", "other.txt");
    ::pause();
    ::_exit(0);
  }
  for (int i = 0; i < 1000 && !std::filesystem::exists("other.txt"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(awaitFile("f_lock.txt"));
  DirectoryLock second;
  const DirectoryLock::Result refused = second.take("f_lock.txt");
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_FALSE(refused.taken);
  EXPECT_EQ(refused.holder, holder);
  EXPECT_EQ(fileText("other.txt"), std::to_string(holder) + "\r\n");
}

}  // namespace
}  // namespace vorkal
