#pragma once

#include <string>

#include "platform/console.h"

namespace vorkal {

/// Thrown by the top of the program (this folder) where it ends; caught in main, which
/// prints `message` (if any) on stderr and exits with `exitCode`. The screens below return
/// where to go instead; only the console's InputEnded crosses them as an exception.
struct ProgramEnd {
  int exitCode = 0;
  std::string message;
};

/// Prints "<1> = continue and end" and ends the program on the key "1".
[[noreturn]] void ContinueAndEnd(Console& console);
/// Waits for any key and ends the program.
[[noreturn]] void EndOnAnyKey(Console& console);

}  // namespace vorkal
