#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/processes.h"

namespace vorkal {

/// The services of the system the program runs on, made for the program's entry point.
struct Platform {
  std::unique_ptr<Console> console;
  std::unique_ptr<Processes> processes;
  std::unique_ptr<Clock> clock;
};

/// The console, outside programs and clock of this system. The console takes the terminal
/// for its life: the terminal is back in its own mode once `console` is destroyed.
Platform makePlatform();

}  // namespace vorkal
