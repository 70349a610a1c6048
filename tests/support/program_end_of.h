#pragma once

#include <functional>
#include <optional>

#include "app/program_end.h"
#include "platform/input_ended.h"

namespace vorkal::testing {

/// Runs `operation` and returns how it ended the program, or nullopt when it returned. The
/// end of the input ends it as at the program's top: exit code 3, "input ended".
inline std::optional<ProgramEnd> programEndOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const InputEnded&) {
    return ProgramEnd{3, "input ended"};
  }
  return std::nullopt;
}

}  // namespace vorkal::testing
