#pragma once

#include <string>

#include "platform/console.h"
#include "platform/input_script.h"
#include "support/transcript.h"

namespace vorkal::testing {

/// A console for flow tests: keys and typed lines come from a script of the bytes a
/// terminal sends (write it with keys(); every byte is a key, escape sequences decode to
/// extended keys, typed lines end at CR or LF), and everything printed goes into a
/// transcript (read it with Transcript), a clear screen as Transcript::kClear. When the
/// script runs out, InputEnded is thrown, as with piped input.
class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::string script, ConsoleSize size = {80, 25});

  std::string readKey() override;
  ConsoleSize size() const override { return size_; }
  void setCodePage(int codePage) override { codePage_ = codePage; }
  bool isWatched() const override { return watched_; }

  /// Everything printed so far.
  const std::string& transcript() const { return transcript_; }
  int codePage() const { return codePage_; }
  void setSize(ConsoleSize size) { size_ = size; }
  /// Makes the console one that a person watches, as a terminal is.
  void setWatched(bool watched) { watched_ = watched; }
  /// Resizes the console once `keys` more keys have been read, as a user resizing the
  /// terminal window while a screen waits for a key.
  void resizeAfterKeys(int keys, ConsoleSize size) {
    keysUntilResize_ = keys;
    resizeTo_ = size;
  }

 protected:
  std::string readTypedLine() override;
  void writeBytes(std::string_view bytes) override { transcript_ += bytes; }
  void clearDevice() override { transcript_ += Transcript::kClear; }

 private:
  std::string script_;
  InputScript input_;
  std::string transcript_;
  ConsoleSize size_;
  int keysUntilResize_ = -1;
  ConsoleSize resizeTo_;
  int codePage_ = 0;
  bool watched_ = false;
};

}  // namespace vorkal::testing
