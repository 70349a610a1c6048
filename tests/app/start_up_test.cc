#include "app/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/installation.h"
#include "platform/directory_lock.h"
#include "platform/platform_texts.h"
#include "platform/processes.h"
#include "support/flow_fixture.h"
#include "support/other_processes.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;
using testing::Transcript;

const std::string kConsent = "Do you accept the terms of use?\n\n<1> yes, continue\n<2> no, end\n";
const std::string kNotesMenu = "----------------------------\n\n<1> continue\n<2> end\n";
const std::string kMainMenu =
    "---------------------------\n<1> editing table\n<2> creating a table\n<8> exit, end\n";
// Consent, notes, then code page 1 through the selection.
const std::string kToMainMenu = "1 1 3 1<enter>";

// Starts the program in `fixture` (which names the program) on the key script `script`
// (see keys()); returns its exit code, or FlowFixture::kReturned.
int startUp(FlowFixture& fixture, const std::string& script) {
  const testing::PassingInstallation installation;
  fixture.start(keys(script));
  return fixture.run(ProgramStart);
}

TEST(StartUp, ShowsIdentitySiteAndInformation) {
  FlowFixture fixture("/opt/shop/www.shop");
  startUp(fixture, kToMainMenu + " 8");
  const Transcript transcript = fixture.transcript();
  EXPECT_TRUE(transcript.startsWith(
      "vorkal_free_01_007\n\n/opt/shop/www.shop\nwww.shop\n\n/opt/shop/www.shop\n\n"
      "====================================\n\nTHE PROGRAM IS A SCHEDULER"));
  EXPECT_TRUE(
      transcript.contains(std::string("Program name:") + platformTexts().executableName + "\n"));
  EXPECT_TRUE(transcript.contains("Terms of use:\n\n\n\n\n\n\n\n\nInfo: "));
  EXPECT_TRUE(transcript.contains("====================================\n" + kConsent));
  const AppState& state = fixture.session->state;
  EXPECT_EQ(state.siteAddress, "www.shop");
  EXPECT_EQ(state.defaultColumnWidth, 12);
  EXPECT_EQ(state.columnWidth, 12);
  // The grid's row-number width is the one loading sets (7): start-up leaves it alone.
  EXPECT_EQ(state.rowNumberWidth, 0);
  EXPECT_EQ(state.codePage, "1250");
}

TEST(StartUp, RemovesTemporariesThatAKilledRunLeft) {
  FlowFixture fixture("www.shop");
  // Made by this process's number without a writer: what a killed run of the same number left.
  const std::string left = ".wrk_01.txt.tmp" + std::to_string(currentProcessId()) + "_1";
  const std::string pageLeft = "htm_out/.f_1.htm.tmp" + std::to_string(currentProcessId()) + "_2";
  const std::string otherRun =
      ".wrk_01.txt.tmp" + std::to_string(testing::runningProcessId()) + "_3";
  std::filesystem::create_directory("htm_out");
  testing::writeFile(left, "half");
  testing::writeFile(pageLeft, "half");  // a save's copy of its page, killed
  testing::writeFile(otherRun, "half");
  startUp(fixture, kToMainMenu + " 8");
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_FALSE(std::filesystem::exists(pageLeft));
  EXPECT_TRUE(std::filesystem::exists(otherRun));  // a program still running writes it
}

TEST(StartUp, RecordsTheWorkingDirectory) {
  FlowFixture fixture("www.shop");
  startUp(fixture, kToMainMenu + " 8");
  const std::string directory = std::filesystem::current_path().string();
  EXPECT_EQ(testing::fileText("cur_dir.txt"), directory + "\r\n");
  EXPECT_EQ(fixture.session->state.workDir, directory);
  EXPECT_TRUE(fixture.transcript().contains(kConsent + "\n" + directory +
                                            "\n---------------------------\n" +
                                            platformTexts().displayAdvice[0]));
  // The notes, then the checks of the outside programs, the advertisement and the code page.
  EXPECT_TRUE(fixture.transcript().containsInOrder(
      {kNotesMenu, "\n----------------------------\nChecking the accessibility",
       "\n" + std::string(platformTexts().probes[5].name) + "\n", "Fetching the advertisement...\n",
       "Select language code\n"}));
  EXPECT_EQ(testing::fileText("oglasi.txt"),
            "---------- oglasi_wget/oglasi_wget.html\r\n<p>one</p>\r\n");
}

TEST(StartUp, AWorkingDirectoryThatCannotBeWrittenEndsWithItsCause) {
  FlowFixture fixture("www.shop");
  // A directory holding a file in cur_dir.txt's place: no new version can replace it.
  std::filesystem::create_directories("cur_dir.txt/inside");
  EXPECT_EQ(startUp(fixture, "1"), 3);  // waits for "1" of "continue and end"
  const Transcript transcript = fixture.transcript();
  EXPECT_TRUE(transcript.contains("The file could not be written: ")) << transcript.text();
  EXPECT_TRUE(
      transcript.endsWith("start it in a directory it can write.\n"
                          "<1> = continue and end\n"));
  EXPECT_FALSE(transcript.contains("Checking the accessibility"));
}

TEST(StartUp, EndingOnAStartUpScreen) {
  const struct {
    const char* name;
    std::string script;
    std::string lastPrinted;
    int exitCode;
  } cases[] = {
      {"2 refuses the terms", "2", kConsent, 0},
      {"other keys wait at the terms", "x <enter> 8 <down>", kConsent, 3},
      {"2 at the notes", "1 2", kNotesMenu, 0},
      {"other keys wait at the notes", "1 x <enter>", kNotesMenu, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture("www.shop");
    EXPECT_EQ(startUp(fixture, c.script), c.exitCode);
    EXPECT_TRUE(fixture.transcript().endsWith(c.lastPrinted));
    EXPECT_EQ(fixture.transcript().count("The End"), 0);
  }
}

TEST(StartUp, ANameWithoutASiteShowsTheRenamingInstructions) {
  const struct {
    std::string script;
    int exitCode;
  } cases[] = {{"1", 0}, {"2 <enter> x <up> 1", 0}, {"2 <enter> x 8", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    FlowFixture fixture("/usr/local/bin/vorkal_free_01_007");
    EXPECT_EQ(startUp(fixture, c.script), c.exitCode);
    const Transcript transcript = fixture.transcript();
    EXPECT_TRUE(transcript.startsWith(
        "vorkal_free_01_007\n\n/usr/local/bin/vorkal_free_01_007\n\n"
        "----------------------------\n"
        "The program creates Google search queries that point to (your) website, which "
        "is summarized in the program name.\n"
        "Therefore, you must rename the program according to the name of (your) "
        "website, but the condition is that the\nnew program name begins with www..."));
    EXPECT_TRUE(
        transcript.endsWith("BE CAREFUL AND COPY AND RENAME THE PROGRAM ACCORDING TO THE "
                            "INSTRUCTIONS!\nInfo: https://www.vorkal.example.com\n"
                            "----------------------------\n\n<1> = continue and end\n"));
    EXPECT_EQ(fixture.session->state.siteAddress, "");
  }
}

// The files of the working directory with their bytes.
std::map<std::string, std::string> directoryFiles() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_regular_file() ? testing::fileText(name) : "(directory)";
  }
  return files;
}

TEST(StartUp, ASecondProgramInTheDirectoryEndsTouchingNoFile) {
  FlowFixture fixture("www.shop");
  const testing::PassingInstallation installation;
  DirectoryLock first;  // the lock of another program; its number is this process's here
  ASSERT_TRUE(first.take("f_lock.txt").taken);
  const auto before = directoryFiles();
  fixture.start(keys(kToMainMenu + " 8"));
  EXPECT_EQ(fixture.run(ProgramStart), 1);
  EXPECT_TRUE(fixture.transcript().endsWith(kConsent + "Another program (process " +
                                            std::to_string(currentProcessId()) +
                                            ") works in this directory.\n"));
  EXPECT_EQ(directoryFiles(), before);

  // Once the holder is gone, the next program works there.
  first.release();
  fixture.start(keys(kToMainMenu + " 8"));
  EXPECT_EQ(fixture.run(ProgramStart), 0);
  EXPECT_TRUE(fixture.transcript().endsWith(kMainMenu + "The End\n"));
  EXPECT_EQ(testing::fileText("f_lock.txt"), std::to_string(currentProcessId()) + "\r\n");
  // It let the lock go when it ended.
  DirectoryLock after;
  EXPECT_TRUE(after.take("f_lock.txt").taken);
}

// A lock that cannot be taken would let a second program in: the program says why and ends,
// touching no file.
TEST(StartUp, ALockThatCannotBeTakenEndsTouchingNoFile) {
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::string cause;
  } cases[] = {
      {"a directory of the lock's name",
       [] { std::filesystem::create_directories("f_lock.txt/keep"); }, "Is a directory"},
      {"a lock file the user may not write",
       [] {
         testing::writeFile("f_lock.txt", "");
         std::filesystem::permissions("f_lock.txt", std::filesystem::perms::owner_read);
       },
       "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture("www.shop");
    const testing::PassingInstallation installation;
    c.prepare();
    if (c.cause == "Permission denied" && std::ofstream("f_lock.txt", std::ios::app).good()) {
      continue;  // the superuser writes any file
    }
    const auto before = directoryFiles();
    fixture.start(keys(kToMainMenu + " 8"));
    EXPECT_EQ(fixture.run(ProgramStart), 1);
    EXPECT_TRUE(fixture.transcript().endsWith(
        kConsent + "The directory lock f_lock.txt cannot be taken: " + c.cause + ".\n"))
        << fixture.transcript().text();
    EXPECT_EQ(directoryFiles(), before);
  }
}

// A lock file planted as a second name of a table (or a link) is made afresh: the table
// keeps its bytes, and the start goes on.
TEST(StartUp, APlantedLockFileLeavesTheFileItNamesAlone) {
  FlowFixture fixture("www.shop");
  const testing::PassingInstallation installation;
  testing::writeFile("plan.csv", "Name;Note\r\n");
  std::filesystem::create_hard_link("plan.csv", "f_lock.txt");
  fixture.start(keys(kToMainMenu + " 8"));
  EXPECT_EQ(fixture.run(ProgramStart), 0);
  EXPECT_TRUE(fixture.transcript().endsWith(kMainMenu + "The End\n"));
  EXPECT_EQ(testing::fileText("plan.csv"), "Name;Note\r\n");
  EXPECT_EQ(std::filesystem::hard_link_count("plan.csv"), 1u);
}

TEST(StartUp, MainMenu) {
  {
    SCOPED_TRACE("8 ends with The End");
    FlowFixture fixture("www.shop");
    EXPECT_EQ(startUp(fixture, kToMainMenu + " 8"), 0);
    EXPECT_TRUE(fixture.transcript().endsWith(
        "Windows codepage = Windows-1250\nActive code page: 1250\n\n" + kMainMenu + "The End\n"));
  }
  {
    SCOPED_TRACE("other keys do nothing");
    FlowFixture fixture("www.shop");
    EXPECT_EQ(startUp(fixture, kToMainMenu + " x <enter> 9 <up> <pgdn> 0 <space> 8"), 0);
    EXPECT_EQ(fixture.transcript().count(kMainMenu), 1);
    EXPECT_TRUE(fixture.transcript().endsWith(kMainMenu + "The End\n"));
  }
}

}  // namespace
}  // namespace vorkal
