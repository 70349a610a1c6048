#pragma once

#include <string>

#include "platform/console.h"
#include "platform/input_script.h"

namespace vorkal::testing {

/// A console for flow tests: keys and typed lines come from a script (every byte a key,
/// lines up to "\n"; "\x1b[A" and the like decode to extended keys), and everything
/// printed goes into a transcript. A clear screen is written as "\x1b[2J\x1b[H". When the
/// script runs out, ProgramEnd{3} is thrown, as with piped input.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::string script, ConsoleSize size = {80, 25});

  std::string readKey() override;
  ConsoleSize size() const override { return size_; }
  void setCodePage(int codePage) override { codePage_ = codePage; }

  /// Everything printed so far.
  const std::string& transcript() const { return transcript_; }
  /// What was printed since the last clear screen.
  std::string lastScreen() const;
  int codePage() const { return codePage_; }
  void setSize(ConsoleSize size) { size_ = size; }

 protected:
  std::string readTypedLine() override;
  void writeBytes(std::string_view bytes) override { transcript_ += bytes; }
  void clearDevice() override { transcript_ += kClear; }

 public:
  static constexpr const char* kClear = "\x1b[2J\x1b[H";

 private:
  std::string script_;
  InputScript input_;
  std::string transcript_;
  ConsoleSize size_;
  int codePage_ = 0;
};

}  // namespace vorkal::testing
