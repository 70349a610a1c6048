#pragma once

#include <string>
#include <string_view>

namespace vorkal {

// File names are the system's text: UTF-8 (on Windows the platform layer turns them into
// UTF-16 at every call of the system). The console's text is in the chosen code page. These
// two carry a name across where the two meet.

/// The file name for a name typed at a prompt: typed text arrives in the console's code page
/// `codePage`, and becomes UTF-8 here (a byte the code page does not define becomes "?").
/// 0 (no code page chosen yet) and 65001 (UTF-8) take the text as it is.
std::string fileNameOfTyped(std::string_view typed, int codePage);

/// A file name (UTF-8, as the system lists it) or a message holding one, as the console shows
/// it in code page `codePage`: a character that the code page cannot show becomes "?", and
/// so does a byte that begins no UTF-8 character and every control byte (see shownText).
/// The name itself still opens its own file: only the shown text differs. With 0 (no code
/// page chosen yet) the console shows UTF-8.
std::string shownFileName(std::string_view name, int codePage);

}  // namespace vorkal
