#pragma once

#include <string>

namespace vorkal {

/// Thrown where the program ends; caught in main, which prints `message` (if any) on
/// stderr and exits with `exitCode`. Nothing else crosses operations as an exception.
struct ProgramEnd {
  int exitCode = 0;
  std::string message;
};

}  // namespace vorkal
