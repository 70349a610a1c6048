/*
 * Drives the code page menu with scripted keys and checks the screen text, the stored code page
 * and the console's own setting. A selection returns to the caller, while the key 4 ends the
 * program with code 0, and the tests tell the two apart by the value of `selectCodePage`. Counting
 * the menu's last line shows how often the menu was printed. The layout of an entry's line is
 * checked separately at different widths.
 */
#include "app/code_page_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::keys;

const std::string kMenuLast = "<4> = end of program\n";
const std::string kCentralEurope =
    "Central Europe languages: Albanian, Croatian, Czech, Hungarian, Polish, Romanian, "
    "Serbian (Latin), Slovak, Slovenian";

// Runs the code page menu in `fixture` on `script`, the bytes of a key script; returns
// the exit code when it ended the program, or FlowFixture::kReturned.
int selectCodePage(FlowFixture& fixture, const std::string& script) {
  fixture.start(script);
  return fixture.run(SelectCodePage);
}

TEST(CodePageSelection, SelectingANumberSetsTheCodePage) {
  // The name starts in column 15 whatever the number's length: " 1)" is followed by 11 blanks and
  // " 10)" by 10. The answers " 4.4" and "1e1" show that leading blanks are skipped and that
  // reading stops at the first character that is not part of an integer, giving 4 and 1.
  const struct {
    const char* answer;
    std::string shown;
    const char* codePage;
    int consoleCodePage;
  } cases[] = {
      {"1",
       " 1)" + std::string(11, ' ') + "Windows-1250\n     " + kCentralEurope +
           "\nWindows codepage = Windows-1250\n",
       "1250", 1250},
      {"10",
       " 10)" + std::string(10, ' ') + "Windows-54936\n     China\n" +
           "Windows codepage = Windows-54936\n",
       "54936", 54936},
      {"11",
       " 11)" + std::string(10, ' ') + "UTF-8\n     " +
           "Tables written by current programs: every language\n" + "Windows codepage = UTF-8\n",
       "65001", 65001},
      {" 4.4",
       " 4)" + std::string(11, ' ') + "Windows-1253\n     Greek\n" +
           "Windows codepage = Windows-1253\n",
       "1253", 1253},
      // The leading integer of the line, not a rounded decimal.
      {"1.6",
       " 1)" + std::string(11, ' ') + "Windows-1250\n     " + kCentralEurope +
           "\nWindows codepage = Windows-1250\n",
       "1250", 1250},
      {"1e1",
       " 1)" + std::string(11, ' ') + "Windows-1250\n     " + kCentralEurope +
           "\nWindows codepage = Windows-1250\n",
       "1250", 1250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    FlowFixture fixture;
    // Back to start-up, which goes on to the main menu.
    EXPECT_EQ(selectCodePage(fixture, keys("3") + c.answer + keys("<enter>")),
              FlowFixture::kReturned);
    // The answer is echoed as it was typed, even where only its first digits count.
    EXPECT_TRUE(fixture.transcript().contains("\nlanguage selection number = ? " +
                                              std::string(c.answer) + "\n" + c.shown));
    EXPECT_EQ(fixture.session->state.codePage, c.codePage);
    // The console is switched along with the stored state; the two must name the same code page.
    EXPECT_EQ(fixture.console->codePage(), c.consoleCodePage);
    EXPECT_EQ(fixture.transcript().count(kMenuLast), 1);
  }
}

TEST(CodePageSelection, WrongAnswersBringTheMenuBack) {
  // The list has 11 entries, so 0 and 12 lie just outside it; the empty line and "abc" hold no
  // number.
  for (const char* answer : {"0", "12", "", "-1", "abc"}) {
    SCOPED_TRACE(answer);
    FlowFixture fixture;
    // The final 4 answers the menu that came back. It gives exit code 0 and keeps the script from
    // running out.
    EXPECT_EQ(selectCodePage(fixture, keys("3") + answer + keys("<enter> 4")), 0);
    EXPECT_EQ(fixture.transcript().count(kMenuLast), 2);
    EXPECT_EQ(fixture.transcript().count("Windows codepage"), 0);
    EXPECT_EQ(fixture.session->state.codePage, "");
    EXPECT_EQ(fixture.console->codePage(), 0);
  }
}

TEST(CodePageSelection, MenuKeys) {
  {
    SCOPED_TRACE("4 ends the program");
    FlowFixture fixture;
    EXPECT_EQ(selectCodePage(fixture, keys("4")), 0);
    EXPECT_EQ(fixture.transcript().text(),
              "\n---------------------------\nSelect language code\n\n"
              "<1> = list of code pages for languages\n<2> = browse step by step list\n"
              "<3> = select code page for language\n<4> = end of program\n");
  }
  {
    SCOPED_TRACE("other keys are ignored without a reprint");
    FlowFixture fixture;
    // Only the last key has an effect. Blanks in the script separate keys and are not pressed
    // themselves.
    EXPECT_NE(selectCodePage(fixture, keys("x <enter> 5 <up> 4")), FlowFixture::kReturned);
    EXPECT_EQ(fixture.transcript().count(kMenuLast), 1);
  }
  {
    SCOPED_TRACE("1 lists every entry and prints the menu again");
    FlowFixture fixture;
    selectCodePage(fixture, keys("1 4"));
    EXPECT_EQ(fixture.transcript().count(kMenuLast), 2);
    // The listing starts after one empty line below the menu, and the dashes that follow entry 11
    // belong to the menu's second printing.
    EXPECT_TRUE(
        fixture.transcript().containsInOrder({kMenuLast + "\n" + codePageEntryLine(1, 80) + "\n",
                                              codePageEntryLine(11, 80) + "\n-----"}));
  }
}

TEST(CodePageSelection, EntryLinesPutNameAndLanguagesInTheirColumns) {
  for (int number = 1; number <= 11; ++number) {
    SCOPED_TRACE(number);
    const std::string line = codePageEntryLine(number, 80);
    EXPECT_EQ(line.substr(0, 1 + std::to_string(number).size() + 1),
              " " + std::to_string(number) + ")");
    // The search starts at index 4, behind the ")" of both one-digit and two-digit numbers.
    EXPECT_EQ(line.find_first_not_of(' ', 4), 7u);  // column 8
    // The names contain no blanks, so the first blank after index 7 ends the name.
    const auto nameEnd = line.find(' ', 7);
    EXPECT_EQ(line.find_first_not_of(' ', nameEnd), 28u);  // column 29
  }
  // The blanks fill the line up to index 28: 7 + 12 letters + 9 here, 7 + 13 + 8 for entry 10, and
  // 7 + 5 + 16 for entry 11.
  EXPECT_EQ(codePageEntryLine(4, 80), " 4)    Windows-1253" + std::string(9, ' ') + "Greek");
  EXPECT_EQ(codePageEntryLine(10, 80), " 10)   Windows-54936" + std::string(8, ' ') + "China");
  EXPECT_EQ(codePageEntryLine(11, 80), " 11)   UTF-8" + std::string(16, ' ') +
                                           "Tables written by current programs: every language");
  // Too narrow for the zone at column 29: the languages go on the next line.
  EXPECT_EQ(codePageEntryLine(4, 42), " 4)    Windows-1253\nGreek");
  // The languages begin at column 29, which leaves 14 columns at width 42 and 15 at width 43.
  // "Greek" would fit in both, so the zone's width decides, not the length of the text.
  EXPECT_EQ(codePageEntryLine(4, 43), " 4)    Windows-1253" + std::string(9, ' ') + "Greek");
}

// The key 2 shows entry 1, and each further key that has no meaning of its own shows the next, so
// "2 abc" stops at entry 4. After 3 the user may type any number, not just that of the entry on
// the screen: the first case stands at entry 4 and picks 5, which is 1254.
TEST(CodePageSelection, StepListing) {
  const struct {
    const char* name;
    std::string script;
    // Entries 1 to this number appear once each, and later ones not at all.
    int entriesShown;
    const char* codePage;  // nullptr: the program ended
    int menus;
  } cases[] = {
      {"3 at entry 4 opens the selection", "2 abc 3 5<enter>", 4, "1254", 1},
      {"4 at entry 4 shows entry 5", "2 abc 4 3 2<enter>", 5, "1251", 1},
      {"4 at entry 10 shows entry 11", "2 aaaaaaaaa 4 4", 11, nullptr, 1},
      {"4 at entry 11 ends the program", "2 aaaaaaaaaa 4", 11, nullptr, 1},
      {"3 at entry 11 opens the selection", "2 aaaaaaaaaa 3 11<enter>", 11, "65001", 1},
      {"Enter at entry 11 brings the menu back", "2 aaaaaaaaaa <enter> 4", 11, nullptr, 2},
      {"a wrong number after the step listing", "2 3 12<enter> 4", 1, nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlowFixture fixture;
    const int exitCode = selectCodePage(fixture, keys(c.script));
    const auto transcript = fixture.transcript();
    for (int number = 1; number <= 11; ++number) {
      SCOPED_TRACE(number);
      // The pattern matches only the one-line form of an entry. The confirmation after a selection
      // puts the name in another column, so it does not add to the count.
      EXPECT_EQ(transcript.count("\n\n" + codePageEntryLine(number, 80) + "\n"),
                number <= c.entriesShown ? 1 : 0);
    }
    EXPECT_EQ(transcript.count(kMenuLast), c.menus);
    if (c.codePage) {
      EXPECT_EQ(exitCode, FlowFixture::kReturned);
      EXPECT_EQ(fixture.session->state.codePage, c.codePage);
    } else {
      EXPECT_EQ(exitCode, 0);
      EXPECT_EQ(fixture.session->state.codePage, "");
    }
  }
}

}  // namespace
}  // namespace vorkal
