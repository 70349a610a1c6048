/*
 * Tries the runner on short /bin/sh scripts whose output and exit code are known beforehand.
 * shell() makes a launch from a script, runWithPipes or runInTerminal runs it, and the tests
 * compare the ProgramRun that comes back. Screen cooking needs no process and is checked on plain
 * strings.
 */
#include "e2e/pty_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vorkal::testing {
namespace {

TEST(PtyRunner, CookScreenKeepsTheLastScreen) {
  const struct {
    const char* name;
    std::string output;
    std::string screen;
  } cases[] = {
      {"no clear", "a\r\nb", "a\nb"},
      {"after the last clear", "x\x1b[2J\x1b[Hone\r\n\x1b[2J\x1b[Htwo\r\n", "two\n"},
      {"clear at the end", "one\x1b[2J\x1b[H", ""},
      {"a lone CR stays", "a\rb\r", "a\rb\r"},
      {"clear without home is no clear", "a\x1b[2Jb", "a\x1b[2Jb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cookScreen(c.output), c.screen);
  }
}

ProgramLaunch shell(const std::string& script) {
  const std::string here = std::filesystem::current_path().string();
  ProgramLaunch launch{{"/bin/sh", "-c", script}, here, sealedEnvironment(here)};
  launch.timeout = std::chrono::milliseconds(5000);
  return launch;
}

TEST(PtyRunner, PipesKeepOutputAndErrorsApart) {
  const auto run = runWithPipes(shell("cat; echo oops >&2; exit 5"), "abc\n");
  EXPECT_EQ(run.output, "abc\n");
  EXPECT_EQ(run.errors, "oops\n");
  EXPECT_EQ(run.exitStatus, 5);
  EXPECT_FALSE(run.timedOut);
}

TEST(PtyRunner, PipeToAProgramThatReadsNothing) {
  // The 1 MiB of input is more than a pipe normally holds and the shell exits without reading it,
  // so the runner has to get past a write that cannot finish.
  const auto run = runWithPipes(shell("exit 0"), std::string(1 << 20, 'x'));
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(run.timedOut);
}

TEST(PtyRunner, TerminalSessionWaitsForTheProgram) {
  // The terminal turns the typed CR into a line end and echoes the name, hence "bob" after the
  // prompt. `stty size` prints rows before columns: 25 80.
  const auto run = runInTerminal(
      shell("printf 'name? '; read x; echo \"got $x $COLUMNS $TERM $(stty size)\"; exit 4"),
      {{"name? ", "bob\r"}});
  EXPECT_EQ(run.failure, "");
  EXPECT_EQ(cookScreen(run.output), "name? bob\ngot bob 80 xterm 25 80\n");
  EXPECT_EQ(run.exitStatus, 4);
}

TEST(PtyRunner, StopsAProgramThatHangs) {
  // `exec` puts sleep in the shell's own process, so the kill at the timeout hits the sleeper
  // itself and no child is left holding the output open.
  auto launch = shell("printf ready; exec sleep 30");
  launch.timeout = std::chrono::milliseconds(300);
  const auto waiting = runInTerminal(launch, {{"never shown", "x"}});
  EXPECT_TRUE(waiting.timedOut);
  EXPECT_EQ(waiting.failure, "no \"never shown\" in the output");
  const auto piped = runWithPipes(launch, "");
  EXPECT_TRUE(piped.timedOut);
  EXPECT_EQ(piped.output, "ready");
}

}  // namespace
}  // namespace vorkal::testing
