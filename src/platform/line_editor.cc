/*
 * Edits one typed line in memory and works out the bytes that bring the terminal up to date.
 * apply() changes only the text and the cursor; echo() compares them with what it showed last, so
 * several keys may be applied before one echo(). The cursor is a byte offset, while the shown
 * position is counted in columns. editedLine() uses the same editor with no terminal.
 */
#include "platform/line_editor.h"

#include "platform/display_text.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace vorkal {
namespace {

constexpr char kBackspace = 0x08;
constexpr char kTab = 0x09;
constexpr char kDeleteByte = 0x7F;
constexpr int kTabStop = 8;  // the terminal's tab stops, every eighth column

// True for a key that is text of the line: a character, or a tab.
bool isText(const std::string& key) {
  // Character 255 marks an extended key only in a two-character key; alone it is an ordinary byte
  // and counts as text.
  if (key.empty() || (key.size() == 2 && key[0] == keys::kExtendedPrefix)) return false;
  const auto lead = static_cast<unsigned char>(key[0]);
  return (lead >= 0x20 && lead != 0x7F) || key == std::string(1, kTab);
}

// Byte offset of the character before `offset`.
std::size_t previousCharacter(const std::string& text, std::size_t offset) {
  std::size_t start = 0;
  // Character lengths can only be read forwards, so the walk begins at the start of the text.
  // Offset 0 gives 0, which makes Left and Backspace harmless there.
  for (std::size_t at = 0; at < offset;) {
    start = at;
    at += characterLength(std::string_view(text).substr(at), kUtf8CodePageNumber);
  }
  return start;
}

std::size_t nextCharacter(const std::string& text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  return offset + characterLength(std::string_view(text).substr(offset), kUtf8CodePageNumber);
}

std::string moveLeft(int columns) {
  // Terminals take a count of 0 as 1, so a move by no columns must send nothing.
  return columns > 0 ? "\x1b[" + std::to_string(columns) + "D" : std::string();
}

}  // namespace

bool LineEditor::apply(const std::string& key) {
  if (key == keys::kEnter) return true;
  if (isText(key)) {
    text_.insert(cursor_, key);
    cursor_ += key.size();
  } else if (key.size() == 1 && (key[0] == kBackspace || key[0] == kDeleteByte)) {
    if (cursor_ > 0) {
      const std::size_t start = previousCharacter(text_, cursor_);
      text_.erase(start, cursor_ - start);
      cursor_ = start;
    }
  } else if (keys::isExtended(key, keys::kDelete)) {
    // At the end of the line nextCharacter() returns the cursor itself, so nothing is erased.
    text_.erase(cursor_, nextCharacter(text_, cursor_) - cursor_);
  } else if (keys::isExtended(key, keys::kLeft)) {
    cursor_ = previousCharacter(text_, cursor_);
  } else if (keys::isExtended(key, keys::kRight)) {
    cursor_ = nextCharacter(text_, cursor_);
  } else if (keys::isExtended(key, keys::kHome)) {
    cursor_ = 0;
  } else if (keys::isExtended(key, keys::kEnd)) {
    cursor_ = text_.size();
  }
  return false;
}

int LineEditor::columnsUpTo(std::string_view text, std::size_t end) const {
  int column = startColumn_;
  for (std::size_t at = 0; at < end;) {
    if (text[at] == kTab) {
      // From column 5 a tab adds 8 - 5 = 3 columns; from column 8, already a stop, it adds a full
      // 8.
      column += kTabStop - column % kTabStop;
      ++at;
      continue;
    }
    const std::size_t length = characterLength(text.substr(at), kUtf8CodePageNumber);
    column += characterColumns(text.substr(at, length), kUtf8CodePageNumber);
    at += length;
  }
  return column - startColumn_;
}

std::string LineEditor::echo() {
  const std::string_view line(text_);
  const int cursorColumns = columnsUpTo(line, cursor_);
  std::string out;
  // The short form needs the shown text to be a prefix of the new one and the shown cursor to
  // stand at its end: "ab" grown to "abc" sends just "c".
  const bool typedAtEnd = cursor_ == text_.size() && text_.size() > shownText_.size() &&
                          text_.compare(0, shownText_.size(), shownText_) == 0 &&
                          shownCursorColumns_ == columnsUpTo(shownText_, shownText_.size());
  if (typedAtEnd) {
    out = text_.substr(shownText_.size());
  } else if (text_ != shownText_ || cursorColumns != shownCursorColumns_) {
    const int endColumns = columnsUpTo(line, line.size());
    // Deleting the "b" of "abc" with the cursor at column 1 sends a move left by 1, "ac", the
    // clear, and a move left by 1.
    out = moveLeft(shownCursorColumns_);
    out += text_;
    out += "\x1b[K";
    out += moveLeft(endColumns - cursorColumns);
  }
  shownText_ = text_;
  shownCursorColumns_ = cursorColumns;
  return out;
}

std::string editedLine(std::string_view bytes) {
  LineEditor editor;
  for (std::size_t at = 0; at < bytes.size();) {
    // With atEnd true and bytes left, decodeKey() returns a key that used at least one byte, so
    // the loop ends.
    const auto decoded = decodeKey(bytes.substr(at), true);
    editor.apply(decoded->key);
    at += decoded->consumed;
  }
  return editor.text();
}

}  // namespace vorkal
