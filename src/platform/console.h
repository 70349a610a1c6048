#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorkal {

struct ConsoleSize {
  int columns = 80;
  int rows = 25;
};

/// The largest console the program draws for; a larger terminal or setting counts as this.
constexpr int kMaxConsoleColumns = 1000;
constexpr int kMaxConsoleRows = 1000;

/// A console dimension written as text (COLUMNS, LINES): a whole number after optional
/// blanks, clamped to `limit`; nullopt when the text holds no number above 0.
std::optional<int> consoleDimension(std::string_view text, int limit);

/// The text console: key input, typed lines, and output that keeps track of the output
/// column, so that print zones and numbers follow the program's console conventions.
///
/// Text passed to the print functions is in the console's code page (see setCodePage);
/// an implementation converts it for the terminal, and converts typed text back.
class Console {
 public:
  virtual ~Console() = default;

  /// Waits for the next key: one character, "\r" for Enter, or character 255 and a scan
  /// code for a cursor or function key. Throws InputEnded when the input has ended.
  virtual std::string readKey() = 0;
  /// readKey() for a screen that is drawn anew after every key: it also returns
  /// keys::kRedraw, without a key, when the terminal was resized or the program continued
  /// after a stop while it waited.
  virtual std::string readFrameKey() { return readKey(); }
  /// Reads one typed line with echo, without its line end; the cursor then stands at the
  /// start of the next line. Throws InputEnded at the end of the input.
  std::string readLine();
  /// The console's size in characters and lines.
  virtual ConsoleSize size() const = 0;
  /// Switches the code page of printed and typed text (0: none, bytes pass unchanged).
  virtual void setCodePage(int codePage) = 0;
  /// Sends what was printed to the terminal now, before slow work that prints nothing.
  virtual void flush() {}
  /// Hands the terminal back in its normal mode, for an outside program such as the editor.
  virtual void suspend() {}
  /// Takes the terminal again after suspend().
  virtual void resume() {}

  /// Prints a piece that continues the current line.
  void print(std::string_view piece);
  /// Prints `text` and ends the line.
  void printLine(std::string_view text = {});
  /// Prints a line of UTF-8 text as it is, whatever the console's code page.
  void printUtf8Line(std::string_view text);
  /// Prints an integer as the console does: one leading blank unless it is negative.
  void printNumber(long long value);
  /// Pads with blanks to the next 14-column print zone (at least one blank), or begins a
  /// new line when that zone would start within the last 14 columns of the console.
  void zoneAdvance();
  /// Clears the screen and puts the cursor at the top left.
  void clearScreen();
  /// Characters printed on the current line so far.
  int column() const { return column_; }

  /// True when a person watches the console: its input and output are a terminal. Progress
  /// of long work is shown only then, never to a script.
  virtual bool isWatched() const { return false; }
  /// Shows `text` (ASCII) at the start of the current line at once, over what it held,
  /// without ending the line: a line that changes in place. An empty text leaves the cursor
  /// at the start of the line. The column does not change.
  virtual void showInPlace(std::string_view text) { (void)text; }

 protected:
  /// Reads a typed line from the device, echoing it and its line end.
  virtual std::string readTypedLine() = 0;
  /// Writes bytes to the device.
  virtual void writeBytes(std::string_view bytes) = 0;
  /// Writes UTF-8 bytes to the device without code-page conversion.
  virtual void writeUtf8Bytes(std::string_view bytes) { writeBytes(bytes); }
  /// Clears the device's screen.
  virtual void clearDevice() = 0;

 private:
  int column_ = 0;
};

/// What follows a line of `lineLength` characters to reach the next 14-column print zone
/// (zones start in columns 1, 15, 29, ...): at least one blank, or "\n" when that zone would
/// start beyond the console width less 14.
std::string printZoneGap(int lineLength, int consoleColumns);

/// The text of an integer as the console prints it: " 7", "-3".
std::string consoleNumber(long long value);

}  // namespace vorkal
