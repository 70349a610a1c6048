#include "app/code_page_selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/program_end.h"
#include "support/fakes.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::FixedClock;
using testing::RecordingProcesses;
using testing::ScriptedConsole;

const std::string kMenuLast = "<4> = end of program\n";
const std::string kCentralEurope =
    "Central Europe languages: Albanian, Croatian, Czech, Hungarian, Polish, Romanian, "
    "Serbian (Latin), Slovak, Slovenian";

// Runs the code page menu on a script; the program's end, if it came, is returned.
struct MenuRun {
  explicit MenuRun(std::string script) : console(std::move(script)) {
    ended = testing::programEndOf([&] { SelectCodePage(session); });
  }
  int count(const std::string& text) const {
    int found = 0;
    for (auto at = console.transcript().find(text); at != std::string::npos;
         at = console.transcript().find(text, at + 1)) {
      ++found;
    }
    return found;
  }

  ScriptedConsole console;
  RecordingProcesses processes;
  FixedClock clock;
  Session session{{}, console, processes, clock, "www.test"};
  std::optional<ProgramEnd> ended;
};

TEST(CodePageSelection, SelectingANumberSetsTheCodePage) {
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
    MenuRun run(std::string("3") + c.answer + "\n");
    EXPECT_FALSE(run.ended.has_value());  // back to start-up, which goes on to the main menu
    EXPECT_NE(run.console.transcript().find("\nlanguage selection number = ? " +
                                            std::string(c.answer) + "\n" + c.shown),
              std::string::npos)
        << run.console.transcript();
    EXPECT_EQ(run.session.state.codePage, c.codePage);
    EXPECT_EQ(run.console.codePage(), c.consoleCodePage);
    EXPECT_EQ(run.count(kMenuLast), 1);
  }
}

TEST(CodePageSelection, WrongAnswersBringTheMenuBack) {
  for (const char* answer : {"0", "11", "", "-1", "abc"}) {
    SCOPED_TRACE(answer);
    MenuRun run(std::string("3") + answer + "\n" + "4");
    ASSERT_TRUE(run.ended.has_value());
    EXPECT_EQ(run.ended->exitCode, 0);
    EXPECT_EQ(run.count(kMenuLast), 2);
    EXPECT_EQ(run.count("Windows codepage"), 0);
    EXPECT_EQ(run.session.state.codePage, "");
    EXPECT_EQ(run.console.codePage(), 0);
  }
}

TEST(CodePageSelection, MenuKeys) {
  {
    SCOPED_TRACE("4 ends the program");
    MenuRun run("4");
    ASSERT_TRUE(run.ended.has_value());
    EXPECT_EQ(run.ended->exitCode, 0);
    EXPECT_EQ(run.console.transcript(),
              "\n---------------------------\nSelect language code\n\n"
              "<1> = list of code pages for languages\n<2> = browse step by step list\n"
              "<3> = select code page for language\n<4> = end of program\n");
  }
  {
    SCOPED_TRACE("other keys are ignored without a reprint");
    MenuRun run(
        "x\r5\x1b[A"
        "4");
    ASSERT_TRUE(run.ended.has_value());
    EXPECT_EQ(run.count(kMenuLast), 1);
  }
  {
    SCOPED_TRACE("1 lists every entry and prints the menu again");
    MenuRun run("14");
    EXPECT_EQ(run.count(kMenuLast), 2);
    const auto list =
        run.console.transcript().find(kMenuLast + "\n" + codePageEntryLine(1, 80) + "\n");
    EXPECT_NE(list, std::string::npos);
    EXPECT_NE(run.console.transcript().find(codePageEntryLine(10, 80) + "\n-----", list),
              std::string::npos);
  }
}

TEST(CodePageSelection, EntryLinesPutNameAndLanguagesInTheirColumns) {
  for (int number = 1; number <= 10; ++number) {
    SCOPED_TRACE(number);
    const std::string line = codePageEntryLine(number, 80);
    EXPECT_EQ(line.substr(0, 1 + std::to_string(number).size() + 1),
              " " + std::to_string(number) + ")");
    EXPECT_EQ(line.find("Windows-"), 7u);  // column 8
    const auto nameEnd = line.find(' ', 7);
    EXPECT_EQ(line.find_first_not_of(' ', nameEnd), 28u);  // column 29
  }
  EXPECT_EQ(codePageEntryLine(4, 80), " 4)    Windows-1253" + std::string(9, ' ') + "Greek");
  EXPECT_EQ(codePageEntryLine(10, 80), " 10)   Windows-54936" + std::string(8, ' ') + "China");
  // Too narrow for the zone at column 29: the languages go on the next line.
  EXPECT_EQ(codePageEntryLine(4, 42), " 4)    Windows-1253\nGreek");
  EXPECT_EQ(codePageEntryLine(4, 43), " 4)    Windows-1253" + std::string(9, ' ') + "Greek");
}

TEST(CodePageSelection, StepListing) {
  const struct {
    const char* name;
    std::string script;
    int entriesShown;
    const char* codePage;  // nullptr: the program ended
    int menus;
  } cases[] = {
      {"3 at entry 4 opens the selection",
       "2"
       "abc"
       "3"
       "5\n",
       4, "1254", 1},
      {"4 at entry 4 shows entry 5",
       "2"
       "abc"
       "4"
       "3"
       "2\n",
       5, "1251", 1},
      {"4 at entry 10 ends the program",
       "2"
       "aaaaaaaaa"
       "4",
       10, nullptr, 1},
      {"3 at entry 10 opens the selection",
       "2"
       "aaaaaaaaa"
       "3"
       "9\n",
       10, "1258", 1},
      {"Enter at entry 10 brings the menu back",
       "2"
       "aaaaaaaaa"
       "\r"
       "4",
       10, nullptr, 2},
      {"a wrong number after the step listing",
       "2"
       "3"
       "12\n"
       "4",
       1, nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRun run(c.script);
    for (int number = 1; number <= 10; ++number) {
      SCOPED_TRACE(number);
      EXPECT_EQ(run.count("\n\n" + codePageEntryLine(number, 80) + "\n"),
                number <= c.entriesShown ? 1 : 0);
    }
    EXPECT_EQ(run.count(kMenuLast), c.menus);
    if (c.codePage) {
      EXPECT_FALSE(run.ended.has_value());
      EXPECT_EQ(run.session.state.codePage, c.codePage);
    } else {
      ASSERT_TRUE(run.ended.has_value());
      EXPECT_EQ(run.ended->exitCode, 0);
      EXPECT_EQ(run.session.state.codePage, "");
    }
  }
}

}  // namespace
}  // namespace vorkal
