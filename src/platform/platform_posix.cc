/*
 * Installs the signal handlers first, so they are in place when the new console takes the
 * terminal, then hands over the services.
 */
#include "platform/clock.h"
#include "platform/console_posix.h"
#include "platform/platform.h"
#include "platform/processes_posix.h"
#include "platform/signals_posix.h"

namespace vorkal {

Platform makePlatform() {
  installProgramSignalHandlers();
  return Platform{std::make_unique<PosixConsole>(), std::make_unique<PosixProcesses>(),
                  std::make_unique<SystemClock>()};
}

}  // namespace vorkal
