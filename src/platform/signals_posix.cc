#include "platform/signals_posix.h"

#include <signal.h>

#include <atomic>

namespace vorkal {

namespace {

std::atomic<void (*)()> restoreTerminal{nullptr};
// Set while a program started in the foreground runs; the signal held meanwhile, or 0.
volatile sig_atomic_t foregroundProgramRuns = 0;
volatile sig_atomic_t heldSignal = 0;

void setHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signalNumber, &action, nullptr);
}

// Ends the program by `signalNumber` after giving the terminal back. Async-signal-safe.
[[noreturn]] void endBySignal(int signalNumber) {
  if (auto restore = restoreTerminal.load()) restore();
  setHandler(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);  // a signal whose default is not to end: end all the same
}

void onEndingSignal(int signalNumber) {
  if (foregroundProgramRuns) {
    // Ctrl-C and Ctrl-\ belong to the program in the foreground (the terminal sends them to
    // it as well); a TERM or HUP meant for this program waits until that program returns.
    if (signalNumber == SIGTERM || signalNumber == SIGHUP) heldSignal = signalNumber;
    return;
  }
  endBySignal(signalNumber);
}

bool startedIgnored(int signalNumber) {
  struct sigaction current {};
  ::sigaction(signalNumber, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

void installProgramSignalHandlers() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (!startedIgnored(signalNumber)) setHandler(signalNumber, onEndingSignal);
  }
}

void setTerminalSignalHooks(TerminalSignalHooks hooks) {
  restoreTerminal = hooks.restore;
}

ForegroundProgramGuard::ForegroundProgramGuard() {
  heldSignal = 0;
  foregroundProgramRuns = 1;
}

ForegroundProgramGuard::~ForegroundProgramGuard() {
  foregroundProgramRuns = 0;
  if (heldSignal != 0) endBySignal(heldSignal);
}

}  // namespace vorkal
