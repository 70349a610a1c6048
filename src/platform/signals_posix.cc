#include "platform/signals_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/temporary_files.h"

namespace vorkal {

namespace {

std::atomic<void (*)()> restoreTerminal{nullptr};
std::atomic<void (*)()> retakeTerminal{nullptr};
// Set while a program started in the foreground runs; the signal held meanwhile, or 0.
volatile sig_atomic_t foregroundProgramRuns = 0;
volatile sig_atomic_t heldSignal = 0;
// Set while an edit is under way: TERM and HUP wait for it to be stored.
volatile sig_atomic_t endingHeld = 0;
// A program that an ending signal takes along (BoundedChildGuard), or 0.
volatile sig_atomic_t boundedChild = 0;
// The self-pipe of redraw requests: [0] is read by the console, [1] written by handlers.
int redrawPipe[2] = {-1, -1};

void requestRedraw() {
  if (redrawPipe[1] < 0) return;
  const char byte = 1;
  // A full pipe already holds a request; nothing is lost when this write fails.
  [[maybe_unused]] const auto written = ::write(redrawPipe[1], &byte, 1);
}

void setHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signalNumber, &action, nullptr);
}

// Sends the signal to this process with its own handler not in the way.
void raiseUnblocked(int signalNumber) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
}

// Ends the program by `signalNumber` after giving the terminal back. Async-signal-safe.
[[noreturn]] void endBySignal(int signalNumber) {
  if (boundedChild > 0) ::kill(static_cast<pid_t>(boundedChild), SIGKILL);
  if (auto restore = restoreTerminal.load()) restore();
  // Writers in progress leave no temporary file behind; the targets stay as they were.
  forEachPendingTemporary([](const char* path) { ::unlink(path); });
  setHandler(signalNumber, SIG_DFL);
  raiseUnblocked(signalNumber);
  ::_exit(128 + signalNumber);  // a signal whose default is not to end: end all the same
}

void onEndingSignal(int signalNumber) {
  if (foregroundProgramRuns) {
    // Ctrl-C and Ctrl-\ belong to the program in the foreground (the terminal sends them to
    // it as well); a TERM or HUP meant for this program waits until that program returns.
    if (signalNumber == SIGTERM || signalNumber == SIGHUP) heldSignal = signalNumber;
    return;
  }
  if (endingHeld && (signalNumber == SIGTERM || signalNumber == SIGHUP)) {
    heldSignal = signalNumber;
    return;
  }
  endBySignal(signalNumber);
}

void retakeTerminalIfHeld() {
  if (auto retake = retakeTerminal.load()) retake();
}

// Ctrl-Z: the terminal goes back to its own mode, the program stops as it would without a
// handler, and once it continues (`fg`) it takes the terminal again.
void onStop(int signalNumber) {
  const int savedErrno = errno;
  // A program in the foreground (the editor) has the terminal in its own mode: leave it.
  const bool ownsTerminal = !foregroundProgramRuns;
  if (ownsTerminal) {
    if (auto restore = restoreTerminal.load()) restore();
  }
  setHandler(signalNumber, SIG_DFL);
  raiseUnblocked(signalNumber);  // stops here until CONT
  setHandler(signalNumber, onStop);
  if (ownsTerminal) retakeTerminalIfHeld();
  requestRedraw();  // the shell wrote over the frame while the program was stopped
  errno = savedErrno;
}

// Stopped some other way (SIGSTOP) and continued: the shell may have changed the terminal.
void onContinue(int) {
  const int savedErrno = errno;
  if (!foregroundProgramRuns) retakeTerminalIfHeld();
  requestRedraw();
  errno = savedErrno;
}

void onResize(int) {
  const int savedErrno = errno;
  requestRedraw();
  errno = savedErrno;
}

bool startedIgnored(int signalNumber) {
  struct sigaction current {};
  ::sigaction(signalNumber, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

void installProgramSignalHandlers() {
  endingHeld = 0;
  heldSignal = 0;
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (!startedIgnored(signalNumber)) setHandler(signalNumber, onEndingSignal);
  }
  if (!startedIgnored(SIGTSTP)) setHandler(SIGTSTP, onStop);
  setHandler(SIGCONT, onContinue);
  if (redrawPipe[0] < 0 && ::pipe2(redrawPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    redrawPipe[0] = redrawPipe[1] = -1;  // then frames follow resizes at the next key only
  }
  setHandler(SIGWINCH, onResize);
}

int redrawRequestDescriptor() {
  return redrawPipe[0];
}

void drainRedrawRequests() {
  if (redrawPipe[0] < 0) return;
  char bytes[64];
  while (::read(redrawPipe[0], bytes, sizeof bytes) > 0) {
  }
}

void setTerminalSignalHooks(TerminalSignalHooks hooks) {
  restoreTerminal = hooks.restore;
  retakeTerminal = hooks.retake;
}

BoundedChildGuard::~BoundedChildGuard() {
  boundedChild = 0;
}

void BoundedChildGuard::set(int processId) {
  boundedChild = processId;
}

ForegroundProgramGuard::ForegroundProgramGuard() {
  if (!endingHeld) heldSignal = 0;
  foregroundProgramRuns = 1;
}

ForegroundProgramGuard::~ForegroundProgramGuard() {
  foregroundProgramRuns = 0;
  if (heldSignal != 0 && !endingHeld) endBySignal(heldSignal);
}

void holdEndingSignals() {
  endingHeld = 1;
}

void endIfEndingSignalHeld() {
  endingHeld = 0;
  if (heldSignal != 0) endBySignal(heldSignal);
}

}  // namespace vorkal
