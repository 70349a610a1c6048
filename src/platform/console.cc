#include "platform/console.h"

#include <algorithm>

namespace vorkal {

namespace {
constexpr int kZoneWidth = 14;
}

std::optional<int> consoleDimension(std::string_view text, int limit) {
  std::size_t i = text.find_first_not_of(' ');
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), limit);
  }
  if (value <= 0) return std::nullopt;
  return static_cast<int>(value);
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

void Console::printUtf8Line(std::string_view text) {
  writeUtf8Bytes(text);
  writeUtf8Bytes("\n");
  column_ = 0;
}

void Console::printNumber(long long value) {
  print(consoleNumber(value));
}

std::string printZoneGap(int lineLength, int consoleColumns) {
  const int next = (lineLength / kZoneWidth + 1) * kZoneWidth;
  // `next` counts from 0: the zone would start in column next + 1.
  if (next + 1 > consoleColumns - kZoneWidth) return "\n";
  return std::string(static_cast<std::size_t>(next - lineLength), ' ');
}

void Console::zoneAdvance() {
  print(printZoneGap(column_, size().columns));
}

std::string Console::readLine() {
  return readAnswer().text;
}

TypedText Console::readAnswer() {
  TypedText line = readTypedLine();
  column_ = 0;
  return line;
}

void Console::clearScreen() {
  clearDevice();
  column_ = 0;
}

}  // namespace vorkal
