// The Windows build keeps the console's texts as they always were, and its help speaks of
// Windows: its programs end in .exe, its editor is notepad, Ctrl-C has its own status.
#include <gtest/gtest.h>

#include <string>

#include "app/command_line.h"
#include "platform/platform_texts.h"

namespace vorkal {
namespace {

// Compares whole strings character by character, so a change of wording, even of one punctuation
// mark, has to be made here as well.
TEST(PlatformTextsWindows, TheConsoleTextsStayAsTheyWere) {
  const PlatformTexts& texts = platformTexts();
  EXPECT_STREQ(texts.executableName, "vorkal_free_01_007.exe");
  EXPECT_STREQ(texts.converterName, "convertcp.exe");
  EXPECT_STREQ(texts.fetcherName, "wget.exe");
  EXPECT_STREQ(texts.probedPrograms,
               "cmd.exe, find.exe, findstr.exe, sort.exe, convertcp.exe, wget.exe, wordmill*.exe");
  const struct {
    const char* name;
    // Written out because it does not always follow from the text: "Checking for cmd.exe" has 20
    // characters and a rule of 20, but the convertcp line has 27 and a rule of 21.
    int rule;
    const char* failure;
  } probes[] = {
      {"cmd", 20, "Checking for cmd.exe"},
      {"find", 21, "Checking for find.exe"},
      {"findstr", 24, "Checking for findstr.exe"},
      {"sort", 21, "Checking for sort.exe"},
      {"convertcp", 21, "Checking for convertcp.exe!"},
      {"wordmill*.exe", 25, "Checking for wordmill*.exe"},
  };
  // Must stop the test on a mismatch, since the loop indexes the program's list by the size of
  // this table.
  ASSERT_EQ(texts.probes.size(), std::size(probes));
  for (std::size_t i = 0; i < std::size(probes); ++i) {
    EXPECT_STREQ(texts.probes[i].name, probes[i].name);
    EXPECT_EQ(texts.probes[i].ruleLength, probes[i].rule);
    EXPECT_STREQ(texts.probes[i].failure, probes[i].failure);
  }
  EXPECT_STREQ(texts.listingHint,
               "The system path to the program is most likely to be configured.");
  EXPECT_STREQ(texts.sortHint, "It is probably necessary to set the system path to the program.");
  EXPECT_STREQ(texts.companionHint, "Check the contents of the txt-vorkal.7z file.");
  // Guards the indexes 0 and 10 below. Of the eleven lines only the first and the last are
  // compared word for word.
  ASSERT_EQ(texts.displayAdvice.size(), 11u);
  EXPECT_STREQ(texts.displayAdvice[0],
               "FONT CONSOLAS OR LUCIDA CONSOLE MUST BE SELECTED IN THE PROGRAM EXECUTIVE "
               "WINDOW (command Prompt)");
  EXPECT_STREQ(texts.displayAdvice[10], "The selected settings work when the program restarts.");
  EXPECT_STREQ(texts.indexProgramLine, "Indexing is done with a separate program wordmill*.exe");
  EXPECT_STREQ(texts.indexFolderLine, "Indexing takes place in a subdirectory \\wordmill");
  EXPECT_STREQ(texts.indexResultLine, "view subfolder: \\wordmill\\htm_out");
}

// Windows has no execute permission: a wordmill_* that it will not run lacks the ending.
TEST(PlatformTextsWindows, AnIndexProgramWithoutTheEndingIsToldSo) {
  // The text starts with a space and has no subject, so it reads as the rest of a sentence that
  // begins with the program's name.
  EXPECT_STREQ(platformTexts().unrunnableIndexProgram,
               " is not executable (it needs the .exe ending)");
}

TEST(PlatformTextsWindows, HelpSpeaksOfWindows) {
  const std::string help = helpText();
  // Each piece only has to occur somewhere in the help; its place and the words around it are free
  // to change.
  for (const char* named :
       {"www.SITE.exe", "copy C:\\vorkal\\vorkal_free_01_007.exe", "wordmill_*.exe",
        "(default: notepad)", "(default: explorer)", "0xC000013A", "wordmill\\htm_out\\"}) {
    EXPECT_NE(help.find(named), std::string::npos) << named;
  }
  // The space in "man " keeps words such as "command" and "manual" from counting as a call of man.
  for (const char* posixOnly : {"ln -s", "man ", "/usr/bin", "128+N", "xdg-open"}) {
    EXPECT_EQ(help.find(posixOnly), std::string::npos) << posixOnly;
  }
}

}  // namespace
}  // namespace vorkal
