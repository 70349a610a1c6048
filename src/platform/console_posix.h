#pragma once

#include <memory>
#include <string>

#include "platform/console.h"

namespace vorkal {

class InputScript;

/// The console of a Linux terminal, or of a script when standard input is not a terminal.
/// A terminal is put into raw mode (no echo, no line buffering, Ctrl-C still interrupts)
/// for the object's life, and given back in its own mode around outside programs and at
/// the end, also when a signal ends the program.
class PosixConsole : public Console {
 public:
  PosixConsole();
  ~PosixConsole() override;
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  std::string readKey() override;
  std::string readFrameKey() override;
  ConsoleSize size() const override;
  void setCodePage(int codePage) override { codePage_ = codePage; }
  void suspend() override;
  void resume() override;

  /// Sends buffered output to the terminal.
  void flush() override;
  bool isWatched() const override;
  void showInPlace(std::string_view text) override;

 protected:
  TypedText readTypedLine() override;
  void writeBytes(std::string_view bytes) override;
  void writeUtf8Bytes(std::string_view bytes) override;
  void clearDevice() override;
  bool pagesScreens() const override { return watched_; }
  int textCodePage() const override { return codePage_; }

 private:
  struct Terminal;

  std::string fromTerminalText(std::string text) const;
  std::string readTerminalKey();
  std::string readTerminalLine();
  bool readMore(int timeoutMilliseconds);

  std::unique_ptr<Terminal> terminal_;  ///< null when standard input is not a terminal
  std::unique_ptr<InputScript> script_;
  std::string pending_;  ///< bytes read from the terminal and not yet decoded
  std::string output_;
  int codePage_ = 0;
  bool watched_ = false;       ///< both ends are a terminal (see isWatched)
  bool redrawWanted_ = false;  ///< a redraw request ends the present key wait
};

}  // namespace vorkal
