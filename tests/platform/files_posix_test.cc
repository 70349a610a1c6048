#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

namespace fs = std::filesystem;

// The scan takes the file type from the directory's entries; a link is a file when what it
// leads to is one.
TEST(FilesPosix, TheDirectoryScanFollowsLinksToTheirTargetsType) {
  ScopedWorkDir workDir;
  writeFile("table.csv", "x");
  fs::create_directory("folder.csv");
  fs::create_symlink("table.csv", "linked.csv");
  fs::create_symlink("folder.csv", "linked_folder.csv");
  fs::create_symlink("missing.csv", "dangling.csv");
  std::vector<std::string> names;
  forEachFile(".", [&names](const std::string& name) { names.push_back(name); });
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"linked.csv", "table.csv"}));
}

ino_t fileNumber(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A new version written over the bytes of one that goes: the file keeps its room, holds
// exactly the new bytes (a longer old file is cut, a shorter one grows), and a file that
// has a second name is never written over, since that name would change too.
TEST(FilesPosix, AWriterWritesOverAFileThatGoesOnlyWhenItHasNoOtherName) {
  const struct {
    const char* old;
    bool secondName;
    bool reused;
  } cases[] = {
      {"an old version much longer than the new one\r\n", false, true},
      {"old", false, true},
      {"", false, true},
      {"an old version with another name\r\n", true, false},
  };
  for (const auto& c : cases) {
    ScopedWorkDir workDir;
    writeFile("f_undo_01.txt", c.old);
    if (c.secondName) fs::create_hard_link("f_undo_01.txt", "other.txt");
    const ino_t before = fileNumber("f_undo_01.txt");
    AtomicFileWriter writer("wrk_03.txt", Durability::onDisk, "f_undo_01.txt");
    writer.write("new\r\n");
    ASSERT_TRUE(writer.commit()) << c.old;
    EXPECT_EQ(fileText("wrk_03.txt"), "new\r\n") << c.old;
    EXPECT_EQ(fileNumber("wrk_03.txt") == before, c.reused) << c.old;
    EXPECT_EQ(fs::exists("f_undo_01.txt"), !c.reused) << c.old;
    if (c.secondName) {
      EXPECT_EQ(fileText("other.txt"), c.old);
      EXPECT_EQ(fileText("f_undo_01.txt"), c.old);
    }
  }
}

// Bytes copied in the kernel land where the writer stands, not at the end of the old file.
TEST(FilesPosix, ACopyIntoAFileWrittenOverFollowsTheWriter) {
  ScopedWorkDir workDir;
  writeFile("source.txt", "0123456789");
  writeFile("f_undo_01.txt", std::string(64, 'x'));
  AtomicFileWriter writer("wrk_03.txt", Durability::onDisk, "f_undo_01.txt");
  writer.write("a");
  ASSERT_EQ(appendFileRange(writer, "source.txt", 2, 3), std::nullopt);
  writer.write("b");
  ASSERT_TRUE(writer.commit());
  EXPECT_EQ(fileText("wrk_03.txt"), "a234b");
}

}  // namespace
}  // namespace vorkal
