// The built program, run whole: on a pseudo-terminal and on piped input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "e2e/pty_runner.h"
#include "support/key_script.h"
#include "support/temp_dir.h"
#include "support/transcript.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;

// The main menu as it stands on the screen, used to count how often it was drawn and to check what
// comes last.
const std::string kMainMenu =
    "---------------------------\n<1> editing table\n<2> creating a table\n<8> exit, end\n";

// Each test gets a work directory of its own, into which launch installs the program under the
// name asked for. The tests look for the program's files by relative names, so that directory has
// to be the current one.
class ProgramRunTest : public ::testing::Test {
 protected:
  ProgramLaunch launch(const std::string& programName, int columns = 80) {
    return installProgram(workDir.path(), programName, columns);
  }

  ScopedWorkDir workDir;
};

// Walks from the consent through the code page to the main menu. The steps with an empty awaited
// text send their keys without waiting. The x and the arrow key are no choices of the menu: it
// must appear once only, with nothing between it and the farewell.
TEST_F(ProgramRunTest, TerminalSessionFromStartToTheEnd) {
  const auto run = runInTerminal(launch("www.shop"), {
                                                         {"<2> no, end", "1"},
                                                         {"<2> end\r\n", "1"},
                                                         {"<4> = end of program", "3"},
                                                         {"number = ? ", keys("1<enter>")},
                                                         {"<8> exit, end", "x"},
                                                         {"", keys("<up>")},
                                                         {"", "8"},
                                                     });
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 0);
  const std::string screen = cookScreen(run.output);
  EXPECT_EQ(screen.rfind("vorkal_free_01_007\n\n./www.shop\nwww.shop\n\n./www.shop\n\n====", 0), 0u)
      << screen;
  // The typed answer is echoed by the terminal; menu keys are not.
  EXPECT_NE(screen.find("language selection number = ? 1\n 1)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Windows codepage = Windows-1250\n"), std::string::npos);
  EXPECT_EQ(Transcript(screen).count(kMainMenu), 1);
  // The farewell with its line end is 8 characters long, so the piece compared starts exactly
  // where the last menu does.
  EXPECT_EQ(screen.substr(screen.size() - kMainMenu.size() - 8), kMainMenu + "The End\n");
  EXPECT_EQ(fileText("cur_dir.txt"), workDir.path() + "\r\n");
}

TEST_F(ProgramRunTest, TerminalSizeComesFromTheTerminal) {
  // COLUMNS says 80, the terminal 42: the terminal wins, and the languages of the code page
  // list no longer fit in their zone.
  auto narrow = launch("www.shop", 42);
  // Only the variable is changed; launch.columns stays 42 and sets the size of the terminal
  // itself.
  for (auto& variable : narrow.environment) {
    if (variable.rfind("COLUMNS=", 0) == 0) variable = "COLUMNS=80";
  }
  // Each step searches after the text the one before it matched, so the last one needs the
  // end-of-program line to be shown a second time, after the list.
  const auto run = runInTerminal(narrow, {
                                             {"<2> no, end", "1"},
                                             {"<2> end\r\n", "1"},
                                             {"<4> = end of program", "1"},
                                             {"<4> = end of program", "4"},
                                         });
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(cookScreen(run.output).find(" 4)    Windows-1253\nGreek\n"), std::string::npos)
      << run.output;
}

TEST_F(ProgramRunTest, KeysTypedAheadAreKept) {
  // Everything typed at once, before the screens that read it have appeared, on a terminal
  // tall enough that no screen stops for more.
  auto tall = installProgram(workDir.path(), "www.shop", 80, 60);
  // A single step sends everything once the consent appears. The typed 10 must arrive whole: it
  // selects Windows-54936, while a 1 selects Windows-1250 in the session above.
  const auto run = runInTerminal(tall, {{"<2> no, end", keys("1 1 3 10<enter> 8")}});
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 0);
  const std::string screen = cookScreen(run.output);
  EXPECT_NE(screen.find("Windows codepage = Windows-54936\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.substr(screen.size() - 8), "The End\n");
}

TEST_F(ProgramRunTest, TheTerminalIsGivenBackInItsOwnMode) {
  const struct {
    const char* name;
    std::string keys;
    std::string status;
  } cases[] = {
      {"the program ends", "2", "status=0"},
      {"Ctrl-C still interrupts", "\x03", "status=130"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The shell catches the interrupt with a command instead of ignoring it. A caught signal goes
    // back to its default in the program the shell starts, whereas an ignored one would stay
    // ignored there. The program then dies of signal 2 and the shell reports 128 + 2 = 130.
    auto shell = launch("www.shop");
    // The shell outlives an interrupt of the program, to show the terminal's settings.
    shell.argv = {"/bin/sh", "-c", "trap : INT; ./www.shop; echo status=$?; stty -a"};
    const auto run = runInTerminal(shell, {{"<2> no, end", c.keys}});
    ASSERT_EQ(run.failure, "") << run.output;
    const std::string screen = cookScreen(run.output);
    const auto after = screen.find(c.status + "\n");
    ASSERT_NE(after, std::string::npos) << screen;
    // The search starts at the status line, after the program has ended. Line ends become blanks
    // and a blank is put at both ends, so each mode matches as a whole word: " echo " is not found
    // in " -echo ", which is how stty shows a mode that is off.
    std::string settings = " " + screen.substr(after) + " ";
    std::replace(settings.begin(), settings.end(), '\n', ' ');
    for (const char* mode : {" icanon ", " echo ", " icrnl ", " isig "}) {
      EXPECT_NE(settings.find(mode), std::string::npos) << mode << " in " << settings;
    }
  }
}

// The x and the enter key are no answers and must print nothing, so the consent's last line, 12
// characters with its line end, still closes the screen after the 2. No cur_dir.txt may exist, as
// the start has not gone on.
TEST_F(ProgramRunTest, RefusingTheTermsEndsAtOnce) {
  const auto run = runInTerminal(launch("www.shop"), {{"<2> no, end", keys("x <enter> 2")}});
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 0);
  const std::string screen = cookScreen(run.output);
  EXPECT_EQ(screen.substr(screen.size() - 12), "<2> no, end\n");
  EXPECT_FALSE(fs::exists("cur_dir.txt"));
}

// The pieces of a script join into one string, so the first case sends 1131, a line end and x8.
// Where the input stops inside a typed line, the digits already there still count as the answer:
// the main menu appears, and only then does the program report the end of input with status 3.
TEST_F(ProgramRunTest, PipedScript) {
  const struct {
    const char* name;
    std::string program;
    std::string script;
    int exitStatus;
    std::string outputEnd;
    std::string errors;
  } cases[] = {
      // A piped script is a file as a user writes one, LF line ends and all: its bytes as
      // they stand.
      {"to the end", "www.shop",
       "11"
       "3"
       "1\n"
       "x8",
       0, kMainMenu + "The End\n", ""},
      {"typed line with CR LF", "www.shop",
       "11"
       "3"
       "10\r\n"
       "8",
       0, "The End\n", ""},
      {"input ends early", "www.shop", "11", 3, "<4> = end of program\n", "input ended\n"},
      {"input ends in a typed line", "www.shop",
       "113"
       "1",
       3, kMainMenu, "input ended\n"},
      {"no site in the name", "vorkal_free_01_007", "2\rx1", 0, "<1> = continue and end\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = runWithPipes(launch(c.program), c.script);
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.exitStatus, c.exitStatus);
    EXPECT_EQ(run.errors, c.errors);
    // This has to stop the test first: with a shorter output the subtraction below would wrap
    // round and substr would throw.
    ASSERT_GE(run.output.size(), c.outputEnd.size());
    EXPECT_EQ(run.output.substr(run.output.size() - c.outputEnd.size()), c.outputEnd) << run.output;
  }
}

// The argument must match whole and stand alone: --helpme and --help with a file name after it are
// both refused with status 2. The piped 1 would accept the terms if the program started its
// session after all.
TEST_F(ProgramRunTest, HelpVersionAndWrongArgumentsAnswerUnderAnyNameAndStartNothing) {
  const struct {
    const char* program;
    std::vector<std::string> arguments;
    int exitStatus;
    bool onErrors;
  } cases[] = {
      {"www.shop", {"--help"}, 0, false},
      {"vorkal_free_01_007", {"--help"}, 0, false},
      {"vorkal_free_01_007", {"--version"}, 0, false},
      {"www.shop", {"--version"}, 0, false},
      {"vorkal_free_01_007", {"--helpme"}, 2, true},
      {"www.shop", {"--help", "plan.csv"}, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments[0]);
    auto program = launch(c.program);
    // The arguments go after argv[0], which installProgram has filled with the program's name.
    program.argv.insert(program.argv.end(), c.arguments.begin(), c.arguments.end());
    const auto run = runWithPipes(program, "1");
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(run.exitStatus, c.exitStatus);
    // An answer goes to one stream only: refusals to the errors, the rest to the output. The other
    // stream must stay empty.
    const std::string& said = c.onErrors ? run.errors : run.output;
    EXPECT_EQ(c.onErrors ? run.output : run.errors, "");
    if (c.onErrors) {
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    } else if (c.arguments[0] == "--help") {
      EXPECT_EQ(said, helpText());
    } else {
      // VORKAL_VERSION is a string literal that joins its neighbours, and rfind from position 0
      // compares only the beginning.
      EXPECT_EQ(said.rfind("vorkal_free_01_007 " VORKAL_VERSION "\ncode pages: 1250 1251", 0), 0u)
          << said;
    }
    // Nothing of the start ran: no working directory recorded, no probe file written.
    EXPECT_FALSE(fs::exists("cur_dir.txt"));
    // The cases share one work directory, so a file left by one of them would also fail those
    // after it.
    EXPECT_FALSE(fs::exists("check_01.txt"));
  }
}

}  // namespace
}  // namespace vorkal::testing
