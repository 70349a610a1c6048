#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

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

}  // namespace
}  // namespace vorkal
