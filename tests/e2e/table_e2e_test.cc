// Whole-program runs with a table: the grid on a real terminal, and a cell edited in an
// outside editor.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/pty_runner.h"
#include "support/key_script.h"
#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;

constexpr auto kKeyPause = std::chrono::milliseconds(30);

// From the first screen to the grid of the only table, with code page 1250.
std::vector<TerminalStep> openTheTable() {
  return {{"<2> no, end", "1"},
          {"<2> end\r\n", "1"},
          {"<4> = end of program", "3"},
          {"number = ? ", keys("1<enter>")},
          {"<8> exit, end", "1"},
          {"<8> exit", "3"},
          {"number = ? ", keys("1<enter>")}};
}

// A table of 40 rows whose second row holds a letter of code page 1250.
void writeLongTable() {
  std::string table = "Date;Task;Note\r\n";
  table +=
      "2024.01.05;\xE8"
      "aj;first\r\n";
  for (int row = 3; row <= 40; ++row) {
    table += "day " + std::to_string(row) + ";task " + std::to_string(row) + ";" +
             std::to_string(row * 10) + "\r\n";
  }
  writeFile("Plan.CSV", table);
}

class TableRunTest : public ::testing::Test {
 protected:
  ScopedWorkDir workDir;
};

TEST_F(TableRunTest, TheGridMovesWithArrowAndPageKeys) {
  writeLongTable();
  auto steps = openTheTable();
  steps.push_back({"<h>help", keys("<down>"), kKeyPause});
  steps.push_back({"<h>help", keys("<right>"), kKeyPause});
  steps.push_back({"<h>help", keys("<pgdn>"), kKeyPause});
  steps.push_back({"<h>help", "\x03", kKeyPause});  // Ctrl-C ends the program
  const auto run = runInTerminal(installProgram(workDir.path(), "www.shop"), steps);
  ASSERT_EQ(run.failure, "") << run.output;
  // The first frame shows the table's letter as UTF-8 on the terminal.
  EXPECT_NE(run.output.find("|\xC4\x8D"
                            "aj         |"),
            std::string::npos);
  // Down to row 2, right to column 2, a page down to row 14: on an 80 x 25 terminal the
  // footer's help takes two lines for each of its four lines, so a frame shows 13 rows and a
  // page is 12 of them.
  const std::string screen = cookScreen(run.output);
  EXPECT_EQ(screen.substr(0, screen.find('\n')), "       |C2(B) Task  |C3(C) Note  |");
  EXPECT_NE(screen.find("\n     14|task 14     |         140|\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\n     26|task 26     |         260|\n"), std::string::npos);
  EXPECT_EQ(screen.find("     27|"), std::string::npos);
  EXPECT_NE(screen.find("table = plan.csv              rows =  40  columns =  3"),
            std::string::npos);
}

TEST_F(TableRunTest, ACellEditedInTheEditorComesBackRenumberedInTheCodePage) {
  writeFile("plan.csv", "Name;Text\r\nrow;old text\r\n");
  // The editor writes UTF-8, with headings out of order.
  writeFile("fake editor", "#!/bin/sh\nprintf '1. Goals\\n3. Budget \\304\\215\\n' > \"$1\"\n");
  fs::permissions("fake editor", fs::perms::owner_all);
  auto launch = installProgram(workDir.path(), "www.shop");
  launch.environment.push_back("EDITOR='./fake editor'");
  auto steps = openTheTable();
  steps.push_back({"<h>help", keys("<down>"), kKeyPause});
  steps.push_back({"<h>help", keys("<right>"), kKeyPause});
  steps.push_back({"<h>help", keys("<enter>"), kKeyPause});
  steps.push_back({"<9> save/copy, indexing, end", "1"});
  steps.push_back({"<h>help", "\x03", kKeyPause});
  const auto run = runInTerminal(launch, steps);
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_NE(fileText("wrk_01.txt").find("\"1. Goals  2. Budget \xE8  \""), std::string::npos)
      << fileText("wrk_01.txt");
  // The grid that opens after the edit shows the new text at once.
  EXPECT_NE(cookScreen(run.output).find("      2|row         |1. Goals  2-|"), std::string::npos)
      << cookScreen(run.output);
}

TEST_F(TableRunTest, TheIndexHandOffEndsTheProgramAndTheWordIndexFollows) {
  writeFile("plan.csv", "Name;Text\r\nMonday;swim lesson\r\nTuesday;chess club\r\n");
  auto steps = openTheTable();
  steps.push_back({"<h>help", keys("<enter>"), kKeyPause});
  steps.push_back({"<9> save/copy, indexing, end", "9"});
  steps.push_back({"any key to continue", "k"});
  steps.push_back({"<8> exit", "3"});
  steps.push_back({"any key to continue and end", "k"});
  const auto run = runInTerminal(installProgram(workDir.path(), "www.shop"), steps);
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 0);
  // The word-index program runs detached, after the program has ended: wait for its index.
  const fs::path index = "wordmill/htm_out/index.htm";
  for (int i = 0; i < 600 && !fs::exists("wordmill/htm_out/index.log"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(index)) << fileText("wordmill/wordmill.log");
  const std::string words = fileText(index.string());
  for (const char* word : {"swim", "lesson", "chess", "club", "monday"}) {
    EXPECT_NE(words.find(word), std::string::npos) << word;
  }
}

// Waits until `path` exists, but not for ever.
bool awaitFile(const std::string& path) {
  for (int i = 0; i < 2000 && !fs::exists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fs::exists(path);
}

// TERM or HUP while the editor runs: the program waits for the editor, stores the edit as a
// change of the table, then ends by the signal; the next start keeps the unsaved change.
TEST_F(TableRunTest, AnEndingSignalWhileTheEditorRunsStoresTheEdit) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signalNumber));
    ScopedWorkDir runDir;
    writeFile("plan.csv", "Name;Text\r\nrow;old text\r\n");
    writeFile("fake editor",
              "#!/bin/sh\n: > started\nwhile [ ! -e go ]; do sleep 0.02; done\n"
              "printf 'MY EDIT\\n' > \"$1\"\n");
    fs::permissions("fake editor", fs::perms::owner_all);
    auto launch = installProgram(runDir.path(), "www.shop");
    launch.environment.push_back("EDITOR='./fake editor'");
    // The program is the process whose number its directory lock holds.
    std::thread signaller([signalNumber] {
      if (!awaitFile("started")) return;
      ::kill(std::stoi(fileText("f_lock.txt")), signalNumber);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it would end meanwhile
      writeFile("go", "");
    });
    auto steps = openTheTable();
    steps.push_back({"<h>help", keys("<down>"), kKeyPause});
    steps.push_back({"<h>help", keys("<right>"), kKeyPause});
    steps.push_back({"<h>help", keys("<enter>"), kKeyPause});
    steps.push_back({"<9> save/copy, indexing, end", "1"});
    const auto run = runInTerminal(launch, steps);
    signaller.join();
    EXPECT_EQ(run.exitStatus, 128 + signalNumber) << run.output;
    EXPECT_NE(fileText("wrk_01.txt").find("\"MY EDIT  \""), std::string::npos)
        << fileText("wrk_01.txt");

    const auto next = runWithPipes(launch, keys("1 1 3 1<enter> k 8"));
    EXPECT_EQ(next.exitStatus, 0) << next.errors;
    EXPECT_NE(next.output.find("The unsaved changes of \"plan.csv\" were kept as \"f_"),
              std::string::npos)
        << next.output;
    std::string kept;
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("f_") && name.ends_with(".csv")) kept = fileText(name);
    }
    EXPECT_EQ(kept, "Name;Text\r\nrow;MY EDIT  \r\n");
  }
}

// Regression: a resize drew the new frame only at the next key, and after Ctrl-Z and `fg`
// the shell's lines stayed on the screen until a key. Both now draw the grid, and a resize
// the cell viewer, at once: no key is typed between the resizes, the stop and the end.
TEST_F(TableRunTest, AResizeAndAStopAndFgRedrawTheGridAtOnce) {
  writeLongTable();
  auto launch = installProgram(workDir.path(), "www.shop");
  launch.asJob = true;
  const std::string wideRule = std::string(99, '-') + "\r\n";
  auto steps = openTheTable();
  steps.push_back({"<h>help", "", kKeyPause, std::pair{100, 30}});
  steps.push_back({wideRule + "table = plan.csv", ""});
  steps.push_back({"<h>help", "\x1a", kKeyPause});  // Ctrl-Z
  steps.push_back({"Stopped", ""});
  steps.push_back({"<h>help", "v", kKeyPause});  // a frame after `fg`; the cell viewer
  // The view is shown again for the new width, and Ctrl-C ends.
  steps.push_back({"any other key to continue", "", kKeyPause, std::pair{60, 20}});
  steps.push_back({"\r\n" + std::string(59, '=') + "\r\n", ""});
  steps.push_back({"any other key to continue", "\x03", kKeyPause});
  const auto run = runInTerminal(launch, steps);
  ASSERT_EQ(run.failure, "") << run.output;
  EXPECT_EQ(run.exitStatus, 128 + SIGINT);
  // After the shell's lines: a clear screen and a whole frame of the new size.
  const std::string afterStop = run.output.substr(run.output.rfind("$ fg"));
  const std::string screen = cookScreen(afterStop);
  EXPECT_NE(afterStop.find("\x1b[2J"), std::string::npos) << afterStop;
  EXPECT_EQ(screen.substr(0, screen.find('\n')), "       |C1(A) Date  |C2(B) Task  |C3(C) Note  |");
  EXPECT_NE(screen.find(std::string(99, '-') + "\ntable = plan.csv"), std::string::npos) << screen;
}

}  // namespace
}  // namespace vorkal::testing
