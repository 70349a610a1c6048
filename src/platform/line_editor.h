#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorkal {

/// A typed line edited key by key, as the console reads it in raw mode: printable
/// characters and Tab are inserted at the cursor; Backspace, Delete, Left, Right, Home and
/// End edit the line; Enter ends it; every other key (Escape, control keys, cursor and
/// function keys) is ignored, so the line holds no control byte but the tab, which is text
/// like any letter. The text is the terminal's UTF-8 (a byte that begins no UTF-8 character
/// counts as one character).
class LineEditor {
 public:
  /// `startColumn`: the terminal column (from 0) at which the line begins, after its
  /// prompt; a tab reaches the terminal's next tab stop from there.
  explicit LineEditor(int startColumn = 0) : startColumn_(startColumn) {}

  /// Applies one decoded key (see decodeKey); returns true when it ends the line.
  bool apply(const std::string& key);

  const std::string& text() const { return text_; }
  /// The cursor's byte offset in text().
  std::size_t cursor() const { return cursor_; }

  /// What the terminal needs, after the last call of echo() (or from the start of the line),
  /// to show the line and its cursor as they are now: the inserted character alone when it
  /// was typed at the end, else a move back to the start of the line, the line, a clear to
  /// the end of the terminal line and a move back to the cursor.
  std::string echo();

 private:
  /// The columns that the start of `text` up to `end` takes on the terminal.
  int columnsUpTo(std::string_view text, std::size_t end) const;

  int startColumn_ = 0;
  std::string text_;
  std::size_t cursor_ = 0;
  int shownCursorColumns_ = 0;  ///< columns between the start of the line and the shown cursor
  std::string shownText_;
};

/// `bytes`, a line of a script without its line end, as the keys it holds edit it: the
/// script's escape sequences and Backspaces act as they would on a terminal.
std::string editedLine(std::string_view bytes);

}  // namespace vorkal
