#pragma once

#include <string>

#include "platform/console.h"

namespace vorkal {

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

/// Prints "<1> = continue and end" and waits for the key "1"; the caller ends the program.
void ContinueToEnd(Console& console);

}  // namespace vorkal
