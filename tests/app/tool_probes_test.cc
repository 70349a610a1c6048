#include "app/tool_probes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/installation.h"
#include "platform/platform_texts.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;
using testing::writeFile;
using testing::writeProgram;

// The names of the programs and checks are the system's own (platform_texts_*_test.cc holds
// them); the screen around them is the same on both.
const PlatformTexts& kTexts = platformTexts();
const std::string kHeading =
    "----------------------------\n"
    "Checking the accessibility of some urgently needed programs:\n" +
    std::string(kTexts.probedPrograms) + "\n\n";

// The lines of the probes up to `last`, printed as they pass.
std::string probesUpTo(std::size_t last) {
  std::string lines;
  for (std::size_t probe = 0; probe <= last; ++probe) {
    if (probe > 0) lines += "\n";
    lines += std::string(kTexts.probes[probe].name) + "\n";
    if (probe == 4) lines += "info: https://www.vorkal.example.com/convertcp\n";
  }
  return lines;
}
const std::string kAllPass = probesUpTo(5);

// What a failed probe prints.
std::string failureOf(std::size_t probe, const char* hint) {
  const ProbeText& text = kTexts.probes[probe];
  return std::string(static_cast<std::size_t>(text.ruleLength), '-') + "\n" + text.failure + "\n" +
         hint + "\n";
}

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
       probesUpTo(0), failureOf(0, kTexts.listingHint)},
      {"no program at all", [] { writeFile("notes.txt", "x"); }, probesUpTo(1),
       failureOf(1, kTexts.listingHint)},
      {"the program alone", [] { writeProgram("www.shop"); }, probesUpTo(2),
       failureOf(2, kTexts.listingHint)},
      {"two programs, neither looked for by name",
       [] {
         writeProgram("www.shop");
         writeProgram("backup");
         writeFile("convertcp.txt", "");
       },
       probesUpTo(4), failureOf(4, kTexts.companionHint)},
      {"convertcp is no program",
       [] {
         writeProgram("www.shop");
         writeProgram("wordmill_index");
         writeFile("convertcp", "");
       },
       probesUpTo(4), failureOf(4, kTexts.companionHint)},
      {"no word-index program",
       [] {
         writeProgram("www.shop");
         writeProgram("convertcp");
         writeFile("wordmill.txt", "");
       },
       kAllPass, failureOf(5, kTexts.companionHint)},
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
       failureOf(5, kTexts.companionHint) + "wordmill_index" + kTexts.unrunnableIndexProgram +
           ".\n"},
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
