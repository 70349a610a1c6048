/*
 * Checks three things about the temporary files behind atomic writes: how an owner is read from a
 * name, how a name is made, and which leftovers get removed. A name made by temporaryNameFor()
 * must be readable by temporaryFileOwner(), since the removal depends on that owner to tell
 * leftovers from files still being written. The tests that write files do so inside a
 * ScopedWorkDir.
 */
#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/processes.h"
#include "support/other_processes.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::ScopedWorkDir;
using testing::writeFile;

namespace fs = std::filesystem;

TEST(TemporaryFiles, OwnerOfATemporaryName) {
  // An owner needs a leading dot, a name, ".tmp", digits, "_" and digits up to the end. In
  // ".x.tmp.tmp12_3" the last mark counts, giving 12. 99999999999 does not fit a 32-bit int and
  // must give no owner.
  const struct {
    const char* name;
    std::optional<int> owner;
  } cases[] = {
      {".wrk_01.txt.tmp4211_83017", 4211},
      {".f_plan.csv.tmp7_0", 7},
      {".a.tmp1_2", 1},
      {".x.tmp.tmp12_3", 12},
      {"wrk_01.txt.tmp4211_83017", std::nullopt},  // not hidden
      {".wrk_01.txt.tmp4211", std::nullopt},
      {".wrk_01.txt.tmp_5", std::nullopt},
      {".wrk_01.txt.tmp12_", std::nullopt},
      {".wrk_01.txt.tmp12_3x", std::nullopt},
      {".tmp12_3", std::nullopt},  // no name before the mark
      {".wrk_01.txt.tmp99999999999_1", std::nullopt},
      {".wrk_01.txt", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(temporaryFileOwner(c.name), c.owner) << c.name;

  const std::string name = fs::path(temporaryNameFor("dir/wrk_01.txt")).filename().string();
  EXPECT_EQ(temporaryFileOwner(name), currentProcessId()) << name;
  EXPECT_EQ(fs::path(temporaryNameFor("dir/wrk_01.txt")).parent_path(), "dir");
}

TEST(TemporaryFiles, NamesStayShortAndWholeCharactersForLongTargets) {
  // 31 bytes, then a two-byte letter across the 32-byte mark.
  const std::string target = std::string(31, 'a') + "\xC4\x8D" + std::string(220, 'b');
  const std::string name = fs::path(temporaryNameFor("dir/" + target)).filename().string();
  // The letter takes bytes 32 and 33, so a cut at 32 would split it; it is dropped whole and 31
  // bytes remain.
  EXPECT_TRUE(name.starts_with("." + std::string(31, 'a') + ".tmp")) << name;
  EXPECT_LT(name.size(), 64u);
  EXPECT_EQ(temporaryFileOwner(name), currentProcessId()) << name;
  // Names up to the system's limit can be written.
  ScopedWorkDir workDir;
  // Common file systems allow 255 bytes in a name, so a temporary name that kept the whole target
  // and added to it could not be created.
  const std::string longest(255, 'n');
  EXPECT_EQ(writeFileAtomically(longest, "text"), std::nullopt);
  EXPECT_TRUE(fileExists(longest));
}

TEST(TemporaryFiles, StaleTemporariesAreRemoved) {
  ScopedWorkDir workDir;
  const std::string ended = std::to_string(testing::endedProcessId());
  const std::string running = std::to_string(testing::runningProcessId());
  const std::string self = std::to_string(currentProcessId());
  const std::string stale[] = {".wrk_01.txt.tmp" + ended + "_1", ".wrk_03.txt.tmp" + ended + "_2",
                               ".f_plan.csv.tmp" + ended + "_3",
                               // this process's number, but no writer of it: an earlier run's
                               ".wrk_01.txt.tmp" + self + "_4"};
  const std::string kept[] = {"wrk_01.txt", ".wrk_01.txt.tmp" + running + "_5",
                              "wrk_01.txt.tmp" + ended + "_6", ".profile"};
  for (const auto& name : stale) writeFile(name, "half");
  for (const auto& name : kept) writeFile(name, "whole");
  fs::create_directory(".dir.tmp" + ended + "_7");
  // This open writer's temporary bears the same process number as the stale "_4" file, so the
  // number alone cannot decide.
  AtomicFileWriter pending("table.csv");
  pending.write("rows");

  // Four is the size of stale: the directory and the pending file must not count.
  EXPECT_EQ(removeStaleTemporaries("."), 4);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
  EXPECT_TRUE(fs::exists(".dir.tmp" + ended + "_7"));
  // The commit succeeds only if the removal left the writer's temporary in place.
  EXPECT_TRUE(pending.commit());
  EXPECT_EQ(testing::fileText("table.csv"), "rows");
}

}  // namespace
}  // namespace vorkal
