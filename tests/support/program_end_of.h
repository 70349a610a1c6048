#pragma once

#include <functional>
#include <optional>

#include "platform/program_end.h"

namespace vorkal::testing {

/// Runs `operation` and returns how it ended the program, or nullopt when it returned.
inline std::optional<ProgramEnd> programEndOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}

}  // namespace vorkal::testing
