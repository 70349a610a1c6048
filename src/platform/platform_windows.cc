/*
 * Installs the control handler first, so it is in place when the new console takes the terminal,
 * then hands over the services.
 */
#include "platform/clock.h"
#include "platform/console_windows.h"
#include "platform/control_handler_windows.h"
#include "platform/platform.h"
#include "platform/processes_windows.h"

namespace vorkal {

Platform makePlatform() {
  installProgramControlHandler();
  return Platform{std::make_unique<WindowsConsole>(), std::make_unique<WindowsProcesses>(),
                  std::make_unique<SystemClock>()};
}

}  // namespace vorkal
