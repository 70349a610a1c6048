#pragma once

namespace vorkal {

/// Installs the program's console control handler. Ctrl-C, Ctrl-Break, closing the console
/// window, logging off and shutting down end the program: the console is given back in its
/// own mode, the temporary files of writers in progress are removed, and the program ends
/// with the status of a Ctrl-C (0xC000013A).
void installProgramControlHandler();

/// Sets what the handler does to give the console back in its own mode; null when the
/// console holds none. The function runs on the handler's own thread.
void setConsoleRestoreHook(void (*restore)());

/// For its life, the program waits for a program started in the foreground (the editor), as
/// `system` does: Ctrl-C and Ctrl-Break reach that program alone (the console sends them to
/// every program attached to it).
class ForegroundProgramGuard {
 public:
  ForegroundProgramGuard();
  ~ForegroundProgramGuard();
  ForegroundProgramGuard(const ForegroundProgramGuard&) = delete;
  ForegroundProgramGuard& operator=(const ForegroundProgramGuard&) = delete;
};

}  // namespace vorkal
