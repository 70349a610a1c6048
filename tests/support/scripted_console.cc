/*
 * Feeds a fixed script to the key and line readers through one refill callback, which hands over
 * the whole script at once and reports the end on the next call.
 */
#include "support/scripted_console.h"

#include "platform/keys.h"

namespace vorkal::testing {

ScriptedConsole::ScriptedConsole(std::string script, ConsoleSize size)
    : script_(std::move(script)),
      input_([this](std::string& buffer) {
        if (script_.empty()) return false;
        buffer += script_;
        script_.clear();
        return true;
      }),
      size_(size) {}

std::string ScriptedConsole::readKey() {
  std::string key = input_.nextKey();
  // At -1 no resize is pending. After resizeAfterKeys(2, size) the second readKey changes the size
  // before it returns; typed lines do not count.
  if (keysUntilResize_ > 0 && --keysUntilResize_ == 0) size_ = resizeTo_;
  return key;
}

TypedText ScriptedConsole::readTypedLine() {
  std::string line = input_.nextLine();
  transcript_ += line + "\n";
  if (typesUtf8_) return typedInCodePage(line, codePage_);
  return {line, {}};
}

}  // namespace vorkal::testing
