#pragma once

#include "core/app_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/processes.h"

namespace vorkal {

/// What every operation works with: the program's state and the platform's services.
/// The process's current directory is the working directory that holds the tables and the
/// work files.
struct Session {
  AppState state;
  Console& console;
  Processes& processes;
  const Clock& clock;
  /// The program's own name as it was started (argv[0]).
  std::string invocationName;
};

/// Takes the console's present size into `consoleColumns` and `consoleRows`. Screens that
/// lay out lines for the console's width look again before each drawing, since the
/// terminal may have been resized meanwhile.
inline void readConsoleSize(Session& s) {
  const ConsoleSize size = s.console.size();
  s.state.consoleColumns = size.columns;
  s.state.consoleRows = size.rows;
}

}  // namespace vorkal
