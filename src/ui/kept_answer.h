#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace vorkal {

/// Tells the user that `subject` ("The document", "The answer") holds the characters
/// `lacking` (UTF-8), which code page `codePage` does not have: stored, they would be "?".
void ShowLackingCharacters(Console& console, std::string_view subject, int codePage,
                           const std::vector<std::string>& lacking);

/// Prompts with `prompt` followed by "? " and reads a typed text (see typedText) that is
/// kept as the user wrote it: a file name, a column name or a cell. An answer holding
/// characters that the console's code page `codePage` lacks is refused, naming them, and
/// the question is asked again.
std::string promptKeptText(Console& console, const std::string& prompt, int codePage);

}  // namespace vorkal
