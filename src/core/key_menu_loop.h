#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace vorkal {

/// What a menu's key handler did with a key.
enum class MenuResult {
  ignored,  ///< the key matches no choice: read the next key
  reprint,  ///< the choice ran and came back: print the menu again, read the next key
  keep,     ///< the choice ran and came back: read the next key without printing the menu
  leave,    ///< the choice ends the menu
};

/// The menu idiom of the program: print the menu's lines once, then read keys and hand
/// each one to `onKey` until it says leave. Keys that match no choice are discarded.
void KeyMenuLoop(Console& console, const std::vector<std::string>& lines,
                 const std::function<MenuResult(const std::string& key)>& onKey);

/// Prompts with `prompt` followed by "? " and reads the typed line.
std::string promptLine(Console& console, const std::string& prompt);
/// Prompts and reads a typed number (see typedNumber).
int promptNumber(Console& console, const std::string& prompt);
/// Prompts and reads a typed row number of the grid (see typedRoundedNumber).
int promptRoundedNumber(Console& console, const std::string& prompt);
/// Prompts and reads a typed text (see typedText).
std::string promptText(Console& console, const std::string& prompt);

/// Prints "<...> any key to continue" and waits for a key; returns the key.
std::string AnyKeyToContinue(Console& console);

/// Prints "<1> = continue and end" and ends the program on the key "1".
[[noreturn]] void ContinueAndEnd(Console& console);
/// Waits for any key and ends the program.
[[noreturn]] void EndOnAnyKey(Console& console);

}  // namespace vorkal
