#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "editing/index_hand_off.h"
#include "platform/files.h"
#include "platform/processes_posix.h"
#include "support/flow_fixture.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

namespace fs = std::filesystem;
using testing::FlowFixture;
using testing::programEndOf;
using testing::writeFile;

void writeProgram(const std::string& name, const std::string& script) {
  writeFile(name, script);
  fs::permissions(name, fs::perms::owner_all);
}

std::vector<std::string> sortedFiles(const std::string& directory) {
  auto names = listFiles(directory);
  std::sort(names.begin(), names.end());
  return names;
}

// The real thing: convertcp and a companion program that records the name it was started
// under and the directory it runs in.
TEST(IndexHandOff, StartsTheCompanionDetachedInItsDirectory) {
  FlowFixture fixture;
  fixture.openTable({{"N"}, {"a"}, {"b"}});
  fs::copy_file(VORKAL_CONVERTCP_PATH, "convertcp");
  writeProgram("wordmill_record",
               "#!/bin/sh\necho \"$0\" > started.tmp\npwd >> started.tmp\n"
               "mv started.tmp started.txt\n");
  PosixProcesses processes;
  testing::ScriptedConsole console("k");
  Session s{fixture.state, console, processes, fixture.clock, "www.test"};
  const std::string here = currentDirectory();
  ASSERT_TRUE(programEndOf([&] { IndexHandOff(s, 1); }));
  for (int waited = 0; !fileExists("wordmill/started.txt") && waited < 200; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(readLines("wordmill/started.txt"),
            (std::vector<std::string>{here + "/wordmill/zez.www.test", here + "/wordmill"}));
  EXPECT_EQ(sortedFiles("wordmill/htm_in"),
            (std::vector<std::string>{"f_00002.htm", "f_00003.htm"}));
}

}  // namespace
}  // namespace vorkal
