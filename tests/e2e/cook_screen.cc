/*
 * Reduces terminal output to the text after its last screen clear, or all of it when there is
 * none, with line ends as plain newlines.
 */
#include "e2e/pty_runner.h"

namespace vorkal::testing {

std::string cookScreen(const std::string& output) {
  static const std::string kClear = "\x1b[2J\x1b[H";
  const auto clear = output.rfind(kClear);
  const std::string screen =
      clear == std::string::npos ? output : output.substr(clear + kClear.size());
  std::string cooked;
  cooked.reserve(screen.size());
  for (std::size_t i = 0; i < screen.size(); ++i) {
    // Only a carriage return directly before a newline is dropped; any other stays.
    if (screen[i] == '\r' && i + 1 < screen.size() && screen[i + 1] == '\n') continue;
    cooked.push_back(screen[i]);
  }
  return cooked;
}

}  // namespace vorkal::testing
