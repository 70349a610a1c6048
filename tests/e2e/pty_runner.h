#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorkal::testing {

/// How a built program is started for a whole-program test.
struct ProgramLaunch {
  /// argv[0] is the program: a path, relative to `directory` or absolute.
  std::vector<std::string> argv;
  /// The working directory of the program.
  std::string directory;
  /// The whole environment ("NAME=value"); nothing of the test's own is passed on.
  std::vector<std::string> environment;
  /// The terminal's size for a pseudo-terminal run.
  int columns = 80;
  int rows = 25;
  /// How long the run, or one wait for output, may take before the program is killed.
  std::chrono::milliseconds timeout{15000};
  /// For a pseudo-terminal run: the program runs as a job of a small shell, in its own
  /// process group in the terminal's foreground. When it stops (Ctrl-Z), the shell takes the
  /// terminal back in line mode, writes kJobStopped, and continues it in the foreground, as
  /// `fg` does.
  bool asJob = false;
  /// For a pseudo-terminal run: the key typed at every stop of a long screen (the more line,
  /// kMoreLine) that shows while a step waits for its text; none when empty. installProgram
  /// sets a blank, so that a test of other things goes past the stops of an 80 x 25 terminal.
  std::string answerMore{};
};

/// The line a long screen stops on, on a terminal.
inline constexpr const char* kMoreLine = "<...> any key for more, <8> stops the list";

/// What the shell of a job (ProgramLaunch::asJob) writes when the program stops.
inline constexpr const char* kJobStopped = "\r\n[1]+  Stopped\r\n$ fg\r\n";

/// What a run left behind.
struct ProgramRun {
  std::string output;   ///< what the program wrote (on a terminal: stdout and stderr as one)
  std::string errors;   ///< standard error of a pipe run
  int exitStatus = -1;  ///< the exit code, 128 + the signal number, or -1 when it never ended
  bool timedOut = false;
  std::string failure;  ///< why the run was cut short (the awaited text, a start failure)
  /// For runWithPipes with a KillPoint: how long the program ran on after the awaited text
  /// showed (negative when it never showed).
  std::chrono::microseconds sinceAwaited{-1};
  /// For a pseudo-terminal run: how much of `output` had come when each input was typed (the
  /// keys of a step, or an answer to a more line).
  std::vector<std::size_t> inputAt;
};

/// A SIGKILL during a pipe run: sent `delay` after the output first shows `awaited`, unless
/// the program has ended before.
struct KillPoint {
  std::string awaited;
  std::chrono::microseconds delay{0};
};

/// One step of a terminal session: wait until the output written since the previous step
/// shows `awaited` (nothing to wait for when empty), pause, then type `keys`.
struct TerminalStep {
  std::string awaited;
  std::string keys;
  /// A pause before typing, so that keys sent in a row arrive as separate key presses.
  std::chrono::milliseconds pause{0};
  /// When set, the terminal takes this size (columns, rows) before the keys are typed: the
  /// program in its foreground gets WINCH.
  std::optional<std::pair<int, int>> resize{};
};

/// A fixed environment for the program: TERM=xterm, COLUMNS and LINES of `launch`'s size,
/// TZ=UTC, LANG=C.UTF-8, HOME=`home`, PATH=/usr/bin:/bin, then `extra`.
std::vector<std::string> sealedEnvironment(const std::string& home, int columns = 80, int rows = 25,
                                           const std::vector<std::string>& extra = {});

/// Lays out `directory` as an installation and returns how to start the program there:
/// the built program copied as `programName`, convertcp and a word-index program beside it,
/// and an advertisement page named by VORKAL_AD_URL; the environment is sealed.
ProgramLaunch installProgram(const std::string& directory, const std::string& programName,
                             int columns = 80, int rows = 25);

/// Runs a program on a pseudo-terminal (forkpty), goes through `steps`, then collects the
/// output until the program ends. A step whose text does not come within the timeout, or
/// a program that does not end, is killed; the run then says timedOut and what it waited for.
ProgramRun runInTerminal(const ProgramLaunch& launch, const std::vector<TerminalStep>& steps);

/// Runs a program with `input` on its standard input (then closed), collecting standard
/// output and standard error apart. A program that does not end in time is killed.
ProgramRun runWithPipes(const ProgramLaunch& launch, const std::string& input);
/// The same, killing the program at `kill`; exitStatus is then 128 + SIGKILL.
ProgramRun runWithPipes(const ProgramLaunch& launch, const std::string& input,
                        const KillPoint& kill);

/// The last screen of a terminal output: what follows the last clear-screen sequence
/// "\x1b[2J\x1b[H" (the whole output when there is none), with CR LF line ends as "\n".
std::string cookScreen(const std::string& output);

}  // namespace vorkal::testing
