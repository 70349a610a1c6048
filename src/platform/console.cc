#include "platform/console.h"

#include <algorithm>

#include "platform/display_text.h"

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
  if (paging()) {
    // Each line of the piece starts its row only when the screen has room for it.
    std::string_view rest = piece;
    while (!rest.empty()) {
      const auto lineEnd = rest.find('\n');
      const std::string_view part = rest.substr(0, lineEnd);
      if (!lineOpen_) writeLineStart(1);
      lineOpen_ = true;
      emit(part, false);
      lineColumns_ += displayColumns(part, textCodePage());
      if (lineEnd == std::string_view::npos) break;
      emit("\n", false);
      endRow();
      lineOpen_ = false;
      rest.remove_prefix(lineEnd + 1);
    }
  } else {
    writeBytes(piece);
  }
  const auto lastBreak = piece.find_last_of('\n');
  if (lastBreak == std::string_view::npos) {
    column_ += static_cast<int>(piece.size());
  } else {
    column_ = static_cast<int>(piece.size() - lastBreak - 1);
  }
}

void Console::printLine(std::string_view text) {
  if (paging() && !lineOpen_ && text.find('\n') == std::string_view::npos) {
    printWholeLine(text, false);
    return;
  }
  print(text);
  print("\n");
}

void Console::printUtf8Line(std::string_view text) {
  if (paging() && !lineOpen_ && text.find('\n') == std::string_view::npos) {
    printWholeLine(text, true);
    return;
  }
  writeUtf8Bytes(text);
  writeUtf8Bytes("\n");
  column_ = 0;
  lineOpen_ = false;
  lineColumns_ = 0;
}

// A line printed whole on a terminal: wrapped at blanks to the terminal's width, and begun on
// a new screenful when the rows it takes do not fit on this one.
void Console::printWholeLine(std::string_view text, bool utf8) {
  const int codePage = utf8 ? kUtf8CodePageNumber : textCodePage();
  knowPageSize();
  const int width = std::max(pageSize_.columns, 1);
  std::vector<std::string> rows{std::string(text)};
  if (displayColumns(text, codePage) > width) rows = wrapAtBlanks(text, width, codePage);
  writeLineStart(static_cast<int>(rows.size()));
  for (const auto& row : rows) {
    emit(row, utf8);
    emit("\n", utf8);
    ++rowsShown_;
  }
  lineColumns_ = 0;
  column_ = 0;
}

bool Console::paging() const {
  return pagesScreens();
}

// Before the first row of a line: when the rows finished since the last input and the line's
// own would not leave the cursor's row free, the screen is full.
void Console::knowPageSize() {
  if (pageSizeKnown_) return;
  pageSize_ = size();
  pageSizeKnown_ = true;
}

void Console::writeLineStart(int rowsNeeded) {
  knowPageSize();
  if (pageHeld_ || skipping_ || rowsShown_ == 0) return;
  if (rowsShown_ + rowsNeeded <= pageSize_.rows - 1) return;
  stopForMore();
}

// The more line stands on the last row until a key: any key goes on with the next
// screenful, <8> holds back the rest up to the next input but its last screenful.
void Console::stopForMore() {
  writeBytes(kMoreLine);
  const std::string key = readKey();
  writeBytes("\r" + std::string(kMoreLine.size(), ' ') + "\r");
  rowsShown_ = 0;
  if (key == "8") skipping_ = true;
}

void Console::emit(std::string_view bytes, bool utf8) {
  if (skipping_) {
    if (held_.empty() || held_.back().utf8 != utf8 || held_.back().bytes.ends_with('\n')) {
      held_.push_back({std::string(), utf8});
    }
    held_.back().bytes.append(bytes);
    return;
  }
  if (utf8) {
    writeUtf8Bytes(bytes);
  } else {
    writeBytes(bytes);
  }
}

void Console::endRow() {
  const int width = std::max(pageSize_.columns, 1);
  rowsShown_ += std::max(1, (lineColumns_ + width - 1) / width);
  lineColumns_ = 0;
}

// The last screenful of the lines held after <8>, so that what the input asks for shows.
void Console::showHeldLines() {
  skipping_ = false;
  const int width = std::max(pageSize_.columns, 1);
  int rows = 0;
  std::size_t first = held_.size();
  while (first > 0) {
    const HeldLine& line = held_[first - 1];
    const int codePage = line.utf8 ? kUtf8CodePageNumber : textCodePage();
    const int lineRows = std::max(1, (displayColumns(line.bytes, codePage) + width - 1) / width);
    if (rows + lineRows > pageSize_.rows - 1) break;
    rows += lineRows;
    --first;
  }
  for (std::size_t i = first; i < held_.size(); ++i) emit(held_[i].bytes, held_[i].utf8);
  held_.clear();
}

void Console::beforeInput() {
  if (skipping_) showHeldLines();
  rowsShown_ = 0;
  pageHeld_ = false;
  if (pagesScreens()) {
    pageSize_ = size();
    pageSizeKnown_ = true;
  }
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
  beforeInput();
  TypedText line = readTypedLine();
  lineOpen_ = false;
  lineColumns_ = 0;
  column_ = 0;
  return line;
}

void Console::clearScreen() {
  held_.clear();
  skipping_ = false;
  pageSizeKnown_ = false;  // a new screen, drawn for the terminal's size of now
  clearDevice();
  column_ = 0;
  rowsShown_ = 0;
  lineColumns_ = 0;
  lineOpen_ = false;
}

}  // namespace vorkal
