// Screens taller than the terminal stop after each screenful, and long lines are wrapped at
// blanks to its width: on a terminal nothing scrolls away before it was seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/pty_runner.h"
#include "platform/display_text.h"
#include "support/key_script.h"
#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

// The output between two inputs, as the terminal shows it: what follows its last clear, with
// the more line a key erased and the terminal's mode sequences left out, in lines.
std::vector<std::string> shownLines(const std::string& chunk) {
  std::string text = chunk;
  const auto clear = text.rfind("\x1b[2J\x1b[H");
  if (clear != std::string::npos) text.erase(0, clear + 7);
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      i += 2;
      while (i < text.size() && !(text[i] >= '@' && text[i] <= '~')) ++i;
      continue;
    }
    if (text[i] != '\r') plain.push_back(text[i]);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(plain.substr(start, end - start));
  }
  lines.push_back(plain.substr(start));
  // The erased more line: blanks written over it, then the next text from its start.
  if (!lines.empty()) {
    std::string& first = lines.front();
    const auto textStart = first.find_first_not_of(' ');
    first = textStart == std::string::npos ? "" : first.substr(textStart);
  }
  return lines;
}

struct Size {
  int columns;
  int rows;
};

class LongScreensTest : public ::testing::TestWithParam<Size> {
 protected:
  ScopedWorkDir workDir;
};

TEST_P(LongScreensTest, EveryScreenFitsOrStopsAndEveryLineFitsTheWidth) {
  const Size size = GetParam();
  // Forty tables: their list is longer than any terminal here.
  for (int table = 1; table <= 40; ++table) {
    char name[16];
    std::snprintf(name, sizeof name, "t%02d.csv", table);
    writeFile(name, "Date;Task\r\n2024.01.05;swim\r\n");
  }
  auto launch = installProgram(workDir.path(), "www.shop", size.columns, size.rows);
  const std::vector<TerminalStep> steps = {
      {"<2> no, end", "1"},               // the terms
      {"<2> end\r\n", "1"},               // the notes
      {"<4> = end of program", "1"},      // the probes, the code pages
      {"<4> = end of program", "3"},      // their list
      {"number = ? ", keys("1<enter>")},  //
      {"<8> exit, end", "1"},             // the main menu
      {"<8> exit", "1"},                  // the table chooser
      {kMoreLine, "8"},                   // its list, stopped at once
      {"<8> exit", "3"},                  //
      {"number = ? ", keys("1<enter>")},  //
      {"<h>help", "h"},                   // the grid, its keys
      {"any key to continue", "k"},       //
      {"<h>help", "\x03"},                // Ctrl-C ends
  };
  const auto run = runInTerminal(launch, steps);
  ASSERT_EQ(run.failure, "") << run.output;
  std::vector<std::size_t> bounds = run.inputAt;
  bounds.push_back(run.output.size());
  std::size_t from = 0;
  int stops = 0;
  for (const std::size_t to : bounds) {
    const std::string chunk = run.output.substr(from, to - from);
    from = to;
    if (chunk.find(kMoreLine) != std::string::npos) ++stops;
    const auto lines = shownLines(chunk);
    // Rows printed since the last input, the cursor's row or the more line last.
    EXPECT_LE(static_cast<int>(lines.size()), size.rows) << chunk;
    for (const auto& line : lines) {
      EXPECT_LE(displayColumns(line, kUtf8CodePageNumber), size.columns) << line;
    }
  }
  // The terms, the notes, the probes, the code page list and the grid's keys are each taller.
  EXPECT_GE(stops, 5);
  // After <8>, the chooser's list goes on to its last screenful: its last entries and menu.
  const auto stop = run.output.find(kMoreLine, run.output.find("1  t01.csv"));
  ASSERT_NE(stop, std::string::npos);
  const auto eight = std::upper_bound(run.inputAt.begin(), run.inputAt.end(), stop);
  ASSERT_NE(eight, run.inputAt.end());
  const std::string afterStop = run.output.substr(*eight);
  const std::string lastScreen = afterStop.substr(0, afterStop.find("<8> exit"));
  EXPECT_NE(lastScreen.find("40  t40.csv"), std::string::npos) << lastScreen;
  EXPECT_EQ(lastScreen.find("20  t20.csv"), std::string::npos) << lastScreen;
}

INSTANTIATE_TEST_SUITE_P(Terminals, LongScreensTest, ::testing::Values(Size{80, 24}, Size{60, 20}),
                         [](const auto& size) {
                           return std::to_string(size.param.columns) + "x" +
                                  std::to_string(size.param.rows);
                         });

}  // namespace
}  // namespace vorkal::testing
