#include "platform/console.h"

namespace vorkal {

namespace {
constexpr int kZoneWidth = 14;
}

std::string consoleNumber(long long value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

void Console::print(std::string_view piece) {
  if (piece.empty()) return;
  writeBytes(piece);
  const auto lastBreak = piece.find_last_of('\n');
  if (lastBreak == std::string_view::npos) {
    column_ += static_cast<int>(piece.size());
  } else {
    column_ = static_cast<int>(piece.size() - lastBreak - 1);
  }
}

void Console::printLine(std::string_view text) {
  print(text);
  print("\n");
}

void Console::printNumber(long long value) { print(consoleNumber(value)); }

void Console::zoneAdvance() {
  const int next = (column_ / kZoneWidth + 1) * kZoneWidth;
  // `next` counts from 0; the zone starts at column next + 1 as the user counts.
  if (next + 1 > size().columns - kZoneWidth) {
    print("\n");
  } else {
    print(std::string(static_cast<std::size_t>(next - column_), ' '));
  }
}

std::string Console::readLine() {
  std::string line = readTypedLine();
  column_ = 0;
  return line;
}

void Console::clearScreen() {
  clearDevice();
  column_ = 0;
}

}  // namespace vorkal
