#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/console.h"

namespace vorkal {

class InputScript;

/// The console of a Windows console window, or of a script when standard input is not a
/// console. A console's input is switched to single keys (no echo, no line input, Ctrl-C
/// still interrupts) for the object's life, and given back in its own mode around outside
/// programs and at the end, also when Ctrl-C or closing the window ends the program. The
/// chosen code page becomes the console's, so that table text is printed as it is.
class WindowsConsole : public Console {
 public:
  WindowsConsole();
  ~WindowsConsole() override;
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  std::string readKey() override;
  std::string readFrameKey() override;
  ConsoleSize size() const override;
  void setCodePage(int codePage) override;
  void suspend() override;
  void resume() override;

  /// Sends buffered output to the console.
  void flush() override;
  bool isWatched() const override;
  void showInPlace(std::string_view text) override;

 protected:
  TypedText readTypedLine() override;
  void writeBytes(std::string_view bytes) override;
  void writeUtf8Bytes(std::string_view bytes) override;
  void clearDevice() override;

 private:
  struct Window;

  std::string readWindowKey();
  TypedText readWindowLine();
  std::string typedText(std::wstring_view text) const;
  /// A script's UTF-8 text in the console's code page.
  std::string scriptText(std::string text) const;

  std::unique_ptr<Window> window_;  ///< null when standard input is not a console
  std::unique_ptr<InputScript> script_;
  std::deque<std::string> pendingKeys_;  ///< keys of one event that repeats, not yet read
  std::string output_;
  int codePage_ = 0;
};

}  // namespace vorkal
