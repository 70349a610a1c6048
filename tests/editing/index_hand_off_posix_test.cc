#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "editing/index_hand_off.h"
#include "platform/background_removal.h"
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

// How the hand-off ends the program, as the program's top ends it when the hand-off says
// so; nullopt when it returned to the save/copy menu.
std::optional<ProgramEnd> handOffEnd(Session& s, int columnCount) {
  return programEndOf([&] {
    if (IndexHandOff(s, columnCount)) throw ProgramEnd{0, {}};
  });
}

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
  ASSERT_TRUE(handOffEnd(s, 1));
  for (int waited = 0; !fileExists("wordmill/started.txt") && waited < 200; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(readLines("wordmill/started.txt"),
            (std::vector<std::string>{here + "/wordmill/zez.www.test", here + "/wordmill"}));
  EXPECT_EQ(sortedFiles("wordmill/htm_in"),
            (std::vector<std::string>{"f_00002.htm", "f_00003.htm"}));
}

// Regression: an htm_in that was a link to the working directory had the hand-off remove
// every file there.
TEST(IndexHandOff, RefusesAnInputDirectoryThatIsALinkAndRemovesOnlyItsOwnPages) {
  for (const char* linked : {"wordmill/htm_in", "wordmill"}) {
    SCOPED_TRACE(linked);
    FlowFixture fixture;
    fixture.openTable({{"N"}, {"a"}});
    fs::create_directories("elsewhere");
    writeFile("elsewhere/f_00002.htm", "not the hand-off's");
    writeFile("elsewhere/notes.txt", "kept");
    if (std::string(linked) != "wordmill") fs::create_directories("wordmill");
    fs::create_directory_symlink(fs::absolute("elsewhere"), linked);
    Session& s = fixture.start("k k");
    handOffEnd(s, 1);
    EXPECT_EQ(sortedFiles("elsewhere"), (std::vector<std::string>{"f_00002.htm", "notes.txt"}));
    EXPECT_EQ(testing::fileText("elsewhere/f_00002.htm"), "not the hand-off's");
    EXPECT_TRUE(fixture.transcript().contains("is a link, which is not followed"));
  }

  FlowFixture fixture;
  fixture.openTable({{"N"}, {"a"}});
  fs::create_directories("wordmill/htm_in");
  for (const char* name : {"f_00007.htm", "f_123456.htm", "f_1.htm", "readme.txt", "f_0000x.htm"}) {
    writeFile(std::string("wordmill/htm_in/") + name, "x");
  }
  Session& s = fixture.start("k");
  ASSERT_TRUE(handOffEnd(s, 1));
  awaitBackgroundRemoval();
  EXPECT_EQ(sortedFiles("wordmill/htm_in"),
            (std::vector<std::string>{"f_00002.htm", "f_0000x.htm", "f_1.htm", "readme.txt"}));
}

// A start removes what hand-offs of ended programs set aside, and only their own pages:
// not a running program's, not through a link, not a file of another name.
TEST(IndexHandOff, TheNextStartRemovesOnlyTheOwnPagesOfEndedHandOffs) {
  FlowFixture fixture;
  const std::string ended = "wordmill/.htm_in.tmp99999999_1";  // no such process
  const std::string running = "wordmill/.htm_in.tmp1_1";       // process 1 runs
  for (const std::string& aside : {ended, running}) {
    fs::create_directories(aside + "/beside");
    writeFile(aside + "/f_00002.htm", "old");
    writeFile(aside + "/beside/f_00003.htm", "old beside");
  }
  writeFile(ended + "/notes.txt", "kept");
  fs::create_directories("elsewhere");
  writeFile("elsewhere/f_00002.htm", "not the hand-off's");
  fs::create_directory_symlink(fs::absolute("elsewhere"), "wordmill/.htm_in.tmp99999999_2");

  RemoveLeftoverIndexPages();
  awaitBackgroundRemoval();
  EXPECT_EQ(sortedFiles(ended), std::vector<std::string>{"notes.txt"});
  EXPECT_FALSE(fs::exists(ended + "/beside"));
  EXPECT_EQ(sortedFiles(running), std::vector<std::string>{"f_00002.htm"});
  EXPECT_EQ(sortedFiles(running + "/beside"), std::vector<std::string>{"f_00003.htm"});
  EXPECT_EQ(testing::fileText("elsewhere/f_00002.htm"), "not the hand-off's");

  fs::remove(ended + "/notes.txt");
  RemoveLeftoverIndexPages();
  awaitBackgroundRemoval();
  EXPECT_FALSE(fs::exists(ended));
}

// A log in the companion's directory that is a link is replaced, not written through.
TEST(IndexHandOff, TheCompanionsLogIsNeverWrittenThroughALink) {
  FlowFixture fixture;
  fixture.openTable({{"N"}, {"a"}});
  fs::copy_file(VORKAL_CONVERTCP_PATH, "convertcp");
  writeProgram("wordmill_talk", "#!/bin/sh\necho talked\ntouch done.txt\n");
  fs::create_directories("wordmill");
  writeFile("target.txt", "kept");
  fs::create_symlink(fs::absolute("target.txt"), "wordmill/wordmill.log");
  PosixProcesses processes;
  testing::ScriptedConsole console("k");
  Session s{fixture.state, console, processes, fixture.clock, "www.test"};
  ASSERT_TRUE(handOffEnd(s, 1));
  for (int waited = 0; !fileExists("wordmill/done.txt") && waited < 200; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(testing::fileText("target.txt"), "kept");
  EXPECT_FALSE(isSymbolicLink("wordmill/wordmill.log"));
  EXPECT_EQ(testing::fileText("wordmill/wordmill.log"), "talked\n");
}

// Each page is written once: the one beside the table is a second name of the one handed
// to the index program, and the last row's document files stay behind.
TEST(IndexHandOff, ThePageBesideTheTableIsASecondNameOfItsInputPage) {
  FlowFixture fixture;
  fixture.openTable({{"N", "M"}, {"a", "1. one  two"}, {"b", "x"}});
  fs::copy_file(VORKAL_CONVERTCP_PATH, "convertcp");
  PosixProcesses processes;
  testing::ScriptedConsole console("k");
  Session s{fixture.state, console, processes, fixture.clock, "www.test"};
  ASSERT_TRUE(handOffEnd(s, 2));
  for (const char* page : {"f_00002.htm", "f_00003.htm"}) {
    EXPECT_TRUE(fs::equivalent(page, std::string("wordmill/htm_in/") + page)) << page;
  }
  EXPECT_EQ(testing::fileText("cell.edit.txt"), testing::fileText("cell.edit.copy.txt"));
  EXPECT_EQ(testing::fileText("cell.edit_indent.htm"), testing::fileText("f_00003.htm"));
  EXPECT_TRUE(testing::fileText("cell.edit_indent.txt").ends_with("\r\nx\r\n"));
}

}  // namespace
}  // namespace vorkal
