#include "app/tool_probes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/installation.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;
using testing::writeFile;
using testing::writeProgram;

const std::string kHeading =
    "----------------------------\n"
    "Checking the accessibility of some urgently needed programs:\n"
    "cmd.exe, find.exe, findstr.exe, sort.exe, convertcp.exe, wget.exe, wordmill*.exe\n\n";
const std::string kAllPass =
    "cmd\n\nfind\n\nfindstr\n\nsort\n\nconvertcp\ninfo: https://www.vorkal.example.com/convertcp\n"
    "\nwordmill*.exe\n";

TEST(ToolProbes, AnInstalledDirectoryPassesEveryProbe) {
  FlowFixture fixture;
  const testing::PassingInstallation installation;
  writeFile("check_07.txt", "left by an earlier start");
  writeFile("notes.txt", "x");
  fixture.start("");
  EXPECT_EQ(fixture.run(ProbeTools), FlowFixture::kReturned);
  EXPECT_EQ(fixture.transcript().text(), kHeading + kAllPass);
  const std::string suffix = executableSuffix();
  EXPECT_EQ(testing::fileText("exe_files.txt"), "wordmill_index" + suffix + "\r\n");
  // The listing holds the programs the probes look for by name; the search its converter.
  EXPECT_EQ(testing::fileText("check_01.txt"),
            " Directory of " + std::filesystem::current_path().string() + "\r\nconvertcp" + suffix +
                "  <program>\r\nwordmill_index" + suffix + "  <program>\r\n");
  EXPECT_EQ(testing::fileText("check_02.txt"),
            "---------- check_01.txt\r\nconvertcp" + suffix + "  <program>\r\n");
  EXPECT_FALSE(std::filesystem::exists("check_07.txt"));
}

TEST(ToolProbes, AFailedProbeStopsOnOneWithItsMessage) {
  struct Case {
    const char* what;
    std::function<void()> layOut;
    std::string untilFailure;  // the probe lines printed, the failing probe's name last
    std::string message;
  };
  const Case cases[] = {
      {"the listing cannot be written",
       [] {
         std::filesystem::create_directories("check_01.txt/inside");
         writeProgram("www.shop");
       },
       "cmd\n",
       "--------------------\nChecking for cmd.exe\n"
       "The system path to the program is most likely to be configured.\n"},
      {"no program at all", [] { writeFile("notes.txt", "x"); }, "cmd\n\nfind\n",
       "---------------------\nChecking for find.exe\n"
       "The system path to the program is most likely to be configured.\n"},
      {"the program alone", [] { writeProgram("www.shop"); }, "cmd\n\nfind\n\nfindstr\n",
       "------------------------\nChecking for findstr.exe\n"
       "The system path to the program is most likely to be configured.\n"},
      {"two programs, neither looked for by name",
       [] {
         writeProgram("www.shop");
         writeProgram("backup");
         writeFile("convertcp.txt", "");
       },
       "cmd\n\nfind\n\nfindstr\n\nsort\n\nconvertcp\ninfo: "
       "https://www.vorkal.example.com/convertcp\n",
       "---------------------\nChecking for convertcp.exe!\n"
       "Check the contents of the txt-vorkal.7z file.\n"},
      {"convertcp is no program",
       [] {
         writeProgram("www.shop");
         writeProgram("wordmill_index");
         writeFile("convertcp", "");
       },
       "cmd\n\nfind\n\nfindstr\n\nsort\n\nconvertcp\ninfo: "
       "https://www.vorkal.example.com/convertcp\n",
       "---------------------\nChecking for convertcp.exe!\n"
       "Check the contents of the txt-vorkal.7z file.\n"},
      {"no word-index program",
       [] {
         writeProgram("www.shop");
         writeProgram("convertcp");
         writeFile("wordmill.txt", "");
       },
       kAllPass,
       "-------------------------\nChecking for wordmill*.exe\n"
       "Check the contents of the txt-vorkal.7z file.\n"},
      // Regression: a word-index program without the execute bit got only the message of a
      // missing one.
      {"word-index programs that cannot be run",
       [] {
         writeProgram("www.shop");
         writeProgram("convertcp");
         writeFile("wordmill_z", "");
         writeFile("wordmill_index", "");
       },
       kAllPass,
       "-------------------------\nChecking for wordmill*.exe\n"
       "Check the contents of the txt-vorkal.7z file.\n"
       "wordmill_index is not executable (it lacks the execute permission).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlowFixture fixture;
    c.layOut();
    fixture.start(keys("2 <enter> x 1"));  // only "1" ends it
    EXPECT_EQ(fixture.run(ProbeTools), 0);
    EXPECT_EQ(fixture.transcript().text(),
              kHeading + c.untilFailure + c.message + "<1> = continue and end\n");
  }
}

}  // namespace
}  // namespace vorkal
