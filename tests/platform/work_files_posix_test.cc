// Work files are the program's own: whatever a user plants in the place of one (a link, a
// second name of another file, a FIFO) is never written through, and a read never waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/directory_lock.h"
#include "platform/files.h"
#include "platform/processes_posix.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

namespace fs = std::filesystem;

// What can stand in a work file's place, laid out beside "outside/precious.txt" and
// "plan.csv", which must keep their bytes.
struct Planted {
  const char* name;
  std::function<void(const std::string& place)> plant;
};

const Planted kPlanted[] = {
    {"a link to a file outside",
     [](const std::string& place) {
       fs::create_symlink(fs::absolute("../outside/precious.txt"), place);
     }},
    {"a link that leads nowhere, outside",
     [](const std::string& place) {
       fs::create_symlink(fs::absolute("../outside/new.txt"), place);
     }},
    {"a second name of the table",
     [](const std::string& place) { fs::create_hard_link("plan.csv", place); }},
    {"a FIFO", [](const std::string& place) { ASSERT_EQ(::mkfifo(place.c_str(), 0644), 0); }},
    {"a link to a FIFO",
     [](const std::string& place) {
       ::mkfifo("../outside/fifo", 0644);
       fs::create_symlink(fs::absolute("../outside/fifo"), place);
     }},
};

// A directory "work" beside "outside", the current directory while the test runs.
class PlantedPlace {
 public:
  PlantedPlace() {
    fs::create_directories("outside");
    writeFile("outside/precious.txt", "PRECIOUS");
    fs::create_directories("work");
    fs::current_path("work");
    writeFile("plan.csv", "Name;Note\r\n");
  }
  ~PlantedPlace() { fs::current_path(".."); }
  // Nothing outside "work" changed, and the table kept its bytes.
  void expectUntouched() const {
    EXPECT_EQ(fileText("../outside/precious.txt"), "PRECIOUS");
    EXPECT_FALSE(fs::exists(fs::symlink_status("../outside/new.txt")));
    EXPECT_EQ(fileText("plan.csv"), "Name;Note\r\n");
  }

 private:
  ScopedWorkDir dir_;
};

// The plain file of one name that the place holds afterwards.
void expectOwnFile(const std::string& place, const std::string& bytes) {
  struct stat status;
  ASSERT_EQ(::lstat(place.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  EXPECT_EQ(status.st_nlink, 1u);
  EXPECT_EQ(fileText(place), bytes);
}

TEST(WorkFiles, WhatStandsInTheirPlaceIsMadeAfreshNeverWrittenThrough) {
  for (const char* mode : {"wb", "ab", "w+b", "r+b"}) {
    for (const auto& planted : kPlanted) {
      SCOPED_TRACE(std::string(mode) + ", " + planted.name);
      PlantedPlace place;
      planted.plant("wrk.txt");
      std::FILE* file = openWorkFile("wrk.txt", mode);
      ASSERT_NE(file, nullptr);
      std::fputs("mine", file);
      std::fclose(file);
      expectOwnFile("wrk.txt", "mine");
      place.expectUntouched();
    }
  }
}

TEST(WorkFiles, OnlyAPlainFileIsReadAndNothingWaits) {
  for (const auto& planted : kPlanted) {
    SCOPED_TRACE(planted.name);
    PlantedPlace place;
    planted.plant("wrk.txt");
    std::FILE* file = openWorkFile("wrk.txt", "rb");
    const bool secondName = std::string(planted.name) == "a second name of the table";
    // A file with another name is read: the work table is one of its kept versions.
    EXPECT_EQ(file != nullptr, secondName);
    if (file) std::fclose(file);
    EXPECT_EQ(readWholeFile("wrk.txt").has_value(), secondName);
    place.expectUntouched();
  }
}

TEST(WorkFiles, ADirectoryInThePlaceStaysAndFailsTheOpening) {
  ScopedWorkDir dir;
  fs::create_directories("wrk.txt/keep");
  for (const char* mode : {"rb", "wb", "ab", "r+b"}) {
    SCOPED_TRACE(mode);
    errno = 0;
    EXPECT_EQ(openWorkFile("wrk.txt", mode), nullptr);
    EXPECT_EQ(errno, EISDIR);
  }
  EXPECT_TRUE(fs::is_directory("wrk.txt/keep"));
}

TEST(WorkFiles, AMarksFileIsReadOnlyAsFarAsItsLimit) {
  ScopedWorkDir dir;
  writeFile("small.txt", std::string(4096, 'x'));
  EXPECT_EQ(readWholeFile("small.txt", 4096)->size(), 4096u);
  // A sparse file of 3 GB: reading it whole would take its time and its memory.
  {
    std::FILE* file = std::fopen("huge.txt", "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    fs::resize_file("huge.txt", std::uintmax_t{3} << 30);
  }
  EXPECT_EQ(readWholeFile("huge.txt", 4096), std::nullopt);
}

TEST(WorkFiles, APlainFileOfTheUsersIsReadThroughALinkButNoFifoOrDevice) {
  ScopedWorkDir dir;
  writeFile("ads.htm", "<p>ad</p>\n");
  fs::create_symlink("ads.htm", "link.htm");
  ASSERT_EQ(::mkfifo("fifo.htm", 0644), 0);
  fs::create_directories("dir.htm");
  EXPECT_EQ(readPlainFileWithin("link.htm", 100, 30'000), "<p>ad</p>\n");
  EXPECT_EQ(readPlainFileWithin("ads.htm", 5, 30'000), std::nullopt);  // larger than the limit
  for (const char* other : {"fifo.htm", "/dev/zero", "dir.htm", "missing.htm"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(readPlainFileWithin(other, 1 << 20, 30'000), std::nullopt);
  }
}

// The logs of started programs and the word index's lock are work files too.
TEST(WorkFiles, LogsAndLocksOfProgramsAreNeverWrittenThroughALink) {
  for (const auto& planted : kPlanted) {
    SCOPED_TRACE(planted.name);
    PlantedPlace place;
    fs::create_directories("sub");
    planted.plant("run.log");
    planted.plant("index.lock");
    planted.plant("sub/detached.log");
    PosixProcesses processes;
    RunBounds bounds;
    bounds.logFile = "run.log";
    EXPECT_EQ(processes.runBounded({"/bin/sh", "-c", "echo run"}, bounds), 0);
    expectOwnFile("run.log", "run\n");
    ASSERT_TRUE(processes.startDetached({"/bin/sh", "-c", "echo detached"}, "sub", "detached.log"));
    for (int i = 0; i < 500 && fileText("sub/detached.log").empty(); ++i) ::usleep(10'000);
    expectOwnFile("sub/detached.log", "detached\n");
    EXPECT_NE(FileLock::take("index.lock", FileLock::Wait::kNo), nullptr);
    expectOwnFile("index.lock", "");
    place.expectUntouched();
  }
}

}  // namespace
}  // namespace vorkal
