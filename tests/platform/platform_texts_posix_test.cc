// The POSIX build names its own programs, paths and terminal, never the Windows console's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/platform_texts.h"

namespace vorkal {
namespace {

// The fields are listed by hand, so a text added to PlatformTexts is checked for Windows words
// only once it is added here too.
std::vector<std::string> everyText() {
  const PlatformTexts& texts = platformTexts();
  std::vector<std::string> all = {texts.executableName,   texts.converterName,
                                  texts.fetcherName,      texts.probedPrograms,
                                  texts.listingHint,      texts.sortHint,
                                  texts.companionHint,    texts.unrunnableIndexProgram,
                                  texts.indexProgramLine, texts.indexFolderLine,
                                  texts.indexResultLine,  helpText()};
  for (const auto& probe : texts.probes) {
    all.emplace_back(probe.name);
    all.emplace_back(probe.failure);
  }
  for (const char* line : texts.displayAdvice) all.emplace_back(line);
  return all;
}

TEST(PlatformTextsPosix, NameNothingOfTheWindowsConsole) {
  for (const std::string& text : everyText()) {
    // Matches are case-sensitive substrings, so "cmd" is also found inside a longer word, and the
    // single backslash catches a Windows path of any kind.
    for (const char* windowsWord : {".exe", "\\", "cmd", "find.exe", "Consolas", "Command Prompt",
                                    "console", "notepad", "explorer", ".7z", "0xC0"}) {
      EXPECT_EQ(text.find(windowsWord), std::string::npos) << windowsWord << " in: " << text;
    }
  }
}

TEST(PlatformTextsPosix, ProbeRulesSpanTheirFailureLines) {
  for (const auto& probe : platformTexts().probes) {
    // The rule must be as long as its line, counted in bytes, so this equals the width on screen
    // only while the lines are plain ASCII. The cast avoids comparing a signed with an unsigned
    // number.
    EXPECT_EQ(static_cast<std::size_t>(probe.ruleLength), std::string(probe.failure).size())
        << probe.failure;
  }
}

TEST(PlatformTextsPosix, HelpShowsLinksAndEndsWithTheManualBeforeAndAfterAnInstall) {
  const std::string help = helpText();
  for (const char* named : {"ln -s /usr/bin/vorkal_free_01_007 www.example.com", "(default: vi)",
                            "(default: xdg-open)", "128+N", "wordmill/htm_out/"}) {
    EXPECT_NE(help.find(named), std::string::npos) << named;
  }
  EXPECT_NE(help.find("man ./docs/vorkal.1"), std::string::npos);
  // Pins the very end, newline included: text added to the help after this line makes the test
  // fail.
  EXPECT_TRUE(help.ends_with("man vorkal\n")) << help;
}

}  // namespace
}  // namespace vorkal
