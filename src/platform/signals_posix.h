#pragma once

namespace vorkal {

/// What a signal handler does to the terminal the console holds. Each function may make
/// only async-signal-safe calls.
struct TerminalSignalHooks {
  void (*restore)() = nullptr;  ///< gives the terminal back in its own mode
  void (*retake)() = nullptr;   ///< takes it again in the console's mode, if it was held so
};

/// Installs the program's signal handlers. INT, QUIT, TERM and HUP end the program: the
/// terminal is restored, the temporary files of writers in progress are removed, and the
/// signal ends it as it would have without a handler. TSTP
/// (Ctrl-Z) gives the terminal back before the program stops, and the program takes it again
/// when it continues (CONT, after `fg`). A signal the program was started to ignore (nohup,
/// a shell's trap) stays ignored.
void installProgramSignalHandlers();

/// A descriptor that becomes readable when the terminal wants a new frame: it was resized
/// (WINCH) or the program continued after a stop (CONT, `fg`); -1 before the handlers are
/// installed. The reader drains it with drainRedrawRequests().
int redrawRequestDescriptor();
/// Reads away the requests that redrawRequestDescriptor() holds.
void drainRedrawRequests();

/// Sets what the handlers do to the console's terminal; {} when the console holds none.
void setTerminalSignalHooks(TerminalSignalHooks hooks);

/// For its life, the program waits for a program started in the foreground (the editor), as
/// `system` does: INT and QUIT reach that program alone, and TERM and HUP are held until it
/// returns, so that the terminal is not taken from under it. The guard's end then ends the
/// program by the held signal, unless the program holds them longer (holdEndingSignals).
class ForegroundProgramGuard {
 public:
  ForegroundProgramGuard();
  ~ForegroundProgramGuard();
  ForegroundProgramGuard(const ForegroundProgramGuard&) = delete;
  ForegroundProgramGuard& operator=(const ForegroundProgramGuard&) = delete;
};

/// From now until endIfEndingSignalHeld(), TERM and HUP wait instead of ending the program:
/// the user's edit is stored first, whenever the editor returns.
void holdEndingSignals();
/// Ends the program by the TERM or HUP that came while they were held, if one did; from now
/// on they end it at once again.
void endIfEndingSignalHeld();

/// For its life, a program started without the terminal (see Processes::runBounded) is
/// ended together with this program when a signal ends it: INT, TERM and HUP end this
/// program at once, as they do when no program runs, and take that program along.
class BoundedChildGuard {
 public:
  BoundedChildGuard() = default;
  ~BoundedChildGuard();
  BoundedChildGuard(const BoundedChildGuard&) = delete;
  BoundedChildGuard& operator=(const BoundedChildGuard&) = delete;
  /// Names the started program's process.
  void set(int processId);
};

}  // namespace vorkal
