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
  fixture.start("");
  EXPECT_EQ(fixture.run(ProbeTools), FlowFixture::kReturned);
  EXPECT_EQ(fixture.transcript().text(), kHeading + kAllPass);
  EXPECT_EQ(testing::fileText("exe_files.txt"),
            std::string("wordmill_index") + executableSuffix() + "\r\n");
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
         writeFile("wordmill_notes.txt", "");
       },
       kAllPass,
       "-------------------------\nChecking for wordmill*.exe\n"
       "Check the contents of the txt-vorkal.7z file.\n"},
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
