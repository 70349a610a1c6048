/*
 * Starts a program on a pseudo-terminal or on three pipes and gathers its output, its exit status
 * and the reason of a failure in a ProgramRun. installProgram fills a directory and returns the
 * launch that either kind of run takes. A terminal run goes through its steps, waiting for a text
 * and then sending keys, and afterwards reads until the terminal closes; a piped run feeds the
 * input and reads both outputs in one poll loop. Once the child is started, both end in reap,
 * which collects its status or kills it at the deadline.
 */
#include "e2e/pty_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <thread>

#include "support/temp_dir.h"

namespace vorkal::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// NUL-terminated pointers into strings, made before fork so that the child only execs.
class CStrings {
 public:
  // The pointers lead into the caller's strings, which must stay alive and unchanged while this
  // object is used. execve finds the end of the list by the null pointer added last.
  explicit CStrings(const std::vector<std::string>& strings) {
    for (const auto& text : strings) pointers_.push_back(const_cast<char*>(text.c_str()));
    pointers_.push_back(nullptr);
  }
  char** get() { return pointers_.data(); }

 private:
  std::vector<char*> pointers_;
};

[[noreturn]] void execInChild(const std::string& directory, CStrings& argv, CStrings& env) {
  if (::chdir(directory.c_str()) == 0) ::execve(argv.get()[0], argv.get(), env.get());
  ::_exit(127);
}

// The small shell of ProgramLaunch::asJob, in the child that holds the terminal: it runs the
// program as a foreground job and continues it in the foreground whenever it stops.
[[noreturn]] void runAsJob(const std::string& directory, CStrings& argv, CStrings& env) {
  ::signal(SIGTTOU, SIG_IGN);  // the shell takes the terminal back from the background
  const pid_t program = ::fork();
  // Parent and child both set the process group, so it exists whichever of them runs first. The
  // child takes the terminal while SIGTTOU is still ignored, as a background process would be
  // stopped for doing so, and only then restores the default, because an ignored signal stays
  // ignored across exec.
  if (program == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::signal(SIGTTOU, SIG_DFL);
    execInChild(directory, argv, env);
  }
  ::setpgid(program, program);
  for (;;) {
    int status = 0;
    // WUNTRACED makes the wait return for a stopped program too, not only for one that has ended.
    if (::waitpid(program, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(127);
    }
    // The program's end is passed on in the shell's own exit status, so statusOf yields the same
    // number as for a program run without the shell.
    if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) ::_exit(128 + WTERMSIG(status));
    // Stopped: the shell's prompt in line mode, then `fg`.
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    termios mode{};
    ::tcgetattr(STDIN_FILENO, &mode);
    // The program finds the terminal in line mode with echo when it goes on, so it has to set its
    // own mode again to read single keys.
    mode.c_lflag |= ECHO | ICANON;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    // The message is written before the program is continued, so a step can await it ahead of
    // anything the continued program writes. The negative id below sends SIGCONT to the whole
    // group.
    const std::string_view said = kJobStopped;
    (void)::write(STDOUT_FILENO, said.data(), said.size());
    ::tcsetpgrp(STDIN_FILENO, program);
    ::kill(-program, SIGCONT);
  }
}

// Gives 0 once the deadline has passed, never a negative number, which poll would take as waiting
// without end.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// After nothing, which means the time ran out or a signal came in between, the caller may try
// again; closed is final.
enum class ReadResult { data, nothing, closed };

// Waits up to `timeoutMs` for output on `fd` and appends what came.
ReadResult readSome(int fd, std::string& into, int timeoutMs) {
  pollfd watched{fd, POLLIN, 0};
  const int ready = ::poll(&watched, 1, timeoutMs);
  if (ready < 0 && errno == EINTR) return ReadResult::nothing;
  if (ready <= 0) return ready == 0 ? ReadResult::nothing : ReadResult::closed;
  char chunk[4096];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got > 0) {
    into.append(chunk, static_cast<std::size_t>(got));
    return ReadResult::data;
  }
  if (got < 0 && errno == EINTR) return ReadResult::nothing;
  return ReadResult::closed;  // 0, or EIO once the terminal's other side is gone
}

// Reads until the output from `from` on shows `awaited`; returns the end of that text, or
// npos when the deadline passed or the terminal closed first.
void writeAll(int fd, const std::string& bytes);

// Waits for `awaited` after `from`; a more line that comes first is answered with `answerMore`
// when that is set, and the text is then looked for after it.
std::size_t awaitText(int terminal, const std::string& awaited, std::size_t from,
                      Clock::time_point deadline, const std::string& answerMore, ProgramRun& run,
                      bool& open) {
  std::string& output = run.output;
  const std::string more = kMoreLine;
  for (;;) {
    // The whole output after from is searched again each round, since a text can arrive split over
    // several reads.
    const auto found = output.find(awaited, from);
    const auto stop = answerMore.empty() ? std::string::npos : output.find(more, from);
    // A text behind a more line does not count yet: with the more line at 300 and the text at 500,
    // the line is answered first and the next round finds the text. The equal case lets a step
    // await the more line itself.
    if (found != std::string::npos && (stop == std::string::npos || found <= stop)) {
      return found + awaited.size();
    }
    if (stop != std::string::npos) {
      from = stop + more.size();
      // Answers to more lines are recorded as well, so inputAt can hold more entries than there
      // are steps.
      run.inputAt.push_back(output.size());
      writeAll(terminal, answerMore);
      continue;
    }
    // This comes after the search, so a text that arrived with the last read is still found when
    // the terminal has closed or the time is up.
    if (!open || Clock::now() >= deadline) return std::string::npos;
    open = readSome(terminal, output, millisecondsLeft(deadline)) != ReadResult::closed;
  }
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // An error ends the writing without a report, for instance when the reading side is gone.
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

// A signal is reported as shells do it, 128 plus its number, so an interrupt (2) gives 130.
int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Waits for the child until the deadline, then kills it.
void reap(pid_t child, Clock::time_point deadline, ProgramRun& run) {
  int waitStatus = 0;
  for (;;) {
    // waitpid knows no time limit, so the child is asked every 5 ms without blocking. The deadline
    // is checked after asking, which gives even an expired one a single try.
    const pid_t done = ::waitpid(child, &waitStatus, WNOHANG);
    if (done == child) {
      // A run already marked as timed out gets no exit status, even if the child has ended by now.
      if (!run.timedOut) run.exitStatus = statusOf(waitStatus);
      return;
    }
    if (done < 0 && errno != EINTR) return;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.timedOut = true;
  // An earlier failure, such as a text that never came, is the more exact reason and is kept.
  if (run.failure.empty()) run.failure = "the program did not end";
  ::kill(child, SIGKILL);
  ::waitpid(child, &waitStatus, 0);
}

}  // namespace

// Nothing is taken over from the test's own environment; the fixed time zone and language keep the
// output the same on every machine.
std::vector<std::string> sealedEnvironment(const std::string& home, int columns, int rows,
                                           const std::vector<std::string>& extra) {
  std::vector<std::string> environment{
      "TERM=xterm",
      "COLUMNS=" + std::to_string(columns),
      "LINES=" + std::to_string(rows),
      "TZ=UTC",
      "LANG=C.UTF-8",
      "HOME=" + home,
      "PATH=/usr/bin:/bin",
  };
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// Overwriting lets a test install several times into one directory, as the loops over cases do.
// The program's path is relative and works because the child changes into the directory before
// exec.
ProgramLaunch installProgram(const std::string& directory, const std::string& programName,
                             int columns, int rows) {
  const fs::path here(directory);
  const auto executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
  fs::copy_file(VORKAL_PROGRAM_PATH, here / programName, fs::copy_options::overwrite_existing);
  fs::permissions(here / programName, executable);
  fs::copy_file(VORKAL_CONVERTCP_PATH, here / "convertcp", fs::copy_options::overwrite_existing);
  fs::permissions(here / "convertcp", executable);
  fs::copy_file(VORKAL_WORDMILL_PATH, here / "wordmill_index",
                fs::copy_options::overwrite_existing);
  fs::permissions(here / "wordmill_index", executable);
  const auto page = here / "oglasi.htm";
  writeFile(page.string(), "<html><body>\n<p>Notes in a table.</p>\n</body></html>\n");
  ProgramLaunch launch{
      {"./" + programName},
      directory,
      sealedEnvironment(directory, columns, rows, {"VORKAL_AD_URL=file://" + page.string()})};
  launch.columns = columns;
  launch.rows = rows;
  // Makes runInTerminal answer more lines with a blank while it awaits a step's text.
  launch.answerMore = " ";
  return launch;
}

ProgramRun runInTerminal(const ProgramLaunch& launch, const std::vector<TerminalStep>& steps) {
  ProgramRun run;
  CStrings argv(launch.argv);
  CStrings env(launch.environment);
  // The size goes to forkpty, so the terminal already has it when the program starts.
  winsize size{};
  size.ws_col = static_cast<unsigned short>(launch.columns);
  size.ws_row = static_cast<unsigned short>(launch.rows);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) {
    run.failure = "forkpty failed";
    return run;
  }
  if (child == 0) {
    if (launch.asJob) runAsJob(launch.directory, argv, env);
    execInChild(launch.directory, argv, env);
  }

  bool open = true;
  std::size_t matchedUpTo = 0;  // output before this served earlier steps
  for (const auto& step : steps) {
    if (!step.awaited.empty()) {
      // Every awaited text gets the full timeout anew.
      const auto end = awaitText(terminal, step.awaited, matchedUpTo, Clock::now() + launch.timeout,
                                 launch.answerMore, run, open);
      if (end == std::string::npos) {
        run.failure = "no \"" + step.awaited + "\" in the output";
        // If the terminal is still open, the time ran out and the child is killed without further
        // delay; if it closed, reap can wait for the child's own end.
        run.timedOut = open;
        break;
      }
      matchedUpTo = end;
    }
    if (step.pause.count() > 0) std::this_thread::sleep_for(step.pause);
    // The new size is set before the step's keys are sent, so the program reads them in a terminal
    // that already has it.
    if (step.resize) {
      winsize resized{};
      resized.ws_col = static_cast<unsigned short>(step.resize->first);
      resized.ws_row = static_cast<unsigned short>(step.resize->second);
      ::ioctl(terminal, TIOCSWINSZ, &resized);
    }
    // Marks how much output had come before these keys, so a test can tell what followed them.
    run.inputAt.push_back(run.output.size());
    writeAll(terminal, step.keys);
  }

  const auto deadline = Clock::now() + launch.timeout;
  // Reading goes on to the end, because a program whose terminal buffer is full would block and
  // never finish.
  while (run.failure.empty() && open && Clock::now() < deadline) {
    open = readSome(terminal, run.output, millisecondsLeft(deadline)) != ReadResult::closed;
  }
  // The child is reaped before the terminal is closed, since closing it would send the child a
  // hangup and could change its status.
  reap(child, run.timedOut ? Clock::now() : deadline, run);
  ::close(terminal);
  return run;
}

ProgramRun runWithPipes(const ProgramLaunch& launch, const std::string& input) {
  // The delay of a day puts the kill behind the deadline of any run with a shorter timeout.
  return runWithPipes(launch, input, KillPoint{"", std::chrono::hours(24)});
}

ProgramRun runWithPipes(const ProgramLaunch& launch, const std::string& input,
                        const KillPoint& kill) {
  ProgramRun run;
  int in[2], out[2], err[2];
  // O_CLOEXEC drops the child's spare copies at exec, while those made by dup2 stay open. With a
  // leftover writing end of its own input, the program would never see that input end.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
    run.failure = "pipe failed";
    return run;
  }
  CStrings argv(launch.argv);
  CStrings env(launch.environment);
  const pid_t child = ::fork();
  if (child < 0) {
    run.failure = "fork failed";
    return run;
  }
  if (child == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    execInChild(launch.directory, argv, env);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // A program that stops before reading all of its input must not take the test with it.
  const auto previousHandler = std::signal(SIGPIPE, SIG_IGN);
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);

  // The input is written in pieces from the loop below, without blocking. Were it written in one
  // go, a program stuck on a full output pipe and this process stuck on a full input pipe would
  // wait for each other.
  std::size_t written = 0;
  int toChild = in[1];
  if (input.empty()) {
    ::close(toChild);
    toChild = -1;
  }
  bool outOpen = true, errOpen = true;
  const auto deadline = Clock::now() + launch.timeout;
  std::optional<Clock::time_point> awaitedAt, killAt;
  bool killed = false;
  while ((outOpen || errOpen) && Clock::now() < deadline) {
    // poll skips an entry whose descriptor is -1, so a closed stream keeps its place and the
    // indexes stay fixed.
    pollfd watched[3] = {{outOpen ? out[0] : -1, POLLIN, 0},
                         {errOpen ? err[0] : -1, POLLIN, 0},
                         {toChild, POLLOUT, 0}};
    // Until the kill has been sent, the wait ends no later than its moment, even if the program
    // writes nothing.
    const int waitMs = millisecondsLeft(killAt && !killed ? std::min(*killAt, deadline) : deadline);
    if (::poll(watched, 3, waitMs) < 0 && errno != EINTR) break;
    for (int stream : {0, 1}) {
      if (watched[stream].revents == 0) continue;
      std::string& into = stream == 0 ? run.output : run.errors;
      bool& isOpen = stream == 0 ? outOpen : errOpen;
      isOpen = readSome(watched[stream].fd, into, 0) != ReadResult::closed;
    }
    // Only the first sight of the text counts; later output does not move the kill.
    if (!awaitedAt && run.output.find(kill.awaited) != std::string::npos) {
      awaitedAt = Clock::now();
      killAt = *awaitedAt + kill.delay;
    }
    if (killAt && !killed && Clock::now() >= *killAt) {
      ::kill(child, SIGKILL);
      // The loop goes on after the kill, to collect what the program had already written.
      killed = true;
    }
    // Any event leads to a write, an error too: if the program has closed its input, the write
    // fails and this end is closed. EAGAIN only means that the pipe is full, and the rest waits
    // for the next round.
    if (toChild >= 0 && watched[2].revents != 0) {
      const ssize_t sent = ::write(toChild, input.data() + written, input.size() - written);
      if (sent > 0) written += static_cast<std::size_t>(sent);
      if ((sent < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        ::close(toChild);
        toChild = -1;
      }
    }
  }
  if (toChild >= 0) ::close(toChild);
  ::close(out[0]);
  ::close(err[0]);
  std::signal(SIGPIPE, previousHandler);
  if (outOpen || errOpen) {
    run.timedOut = true;
    run.failure = "the program did not end";
  }
  // Measured once the reading is over and before reap, so the time covers the program's remaining
  // output but not the wait for its status.
  if (awaitedAt) {
    run.sinceAwaited =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *awaitedAt);
  }
  reap(child, run.timedOut ? Clock::now() : deadline, run);
  return run;
}

}  // namespace vorkal::testing
