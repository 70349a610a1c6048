#pragma once

#include <string>
#include <string_view>

namespace vorkal::testing {

/// The bytes a terminal would send for a key script written readably, for ScriptedConsole
/// and terminal runs. A script is a row of tokens; blanks between them only separate:
///
///   <name>      one named key: <up> <down> <left> <right> <pgup> <pgdn> <home> <end>
///               <ins> <del> <enter> <esc> <space>
///   "text"      the text as it stands, blanks and "<" included; \" and \\ inside
///               stand for " and \ (a C++ raw string spares the doubled backslashes)
///   text        any other run of characters up to a blank, "<" or '"': one key each
///
/// A typed answer is its text followed by <enter>, so `keys("7 12<enter> 9")` presses 7,
/// types the line "12" and presses 9. Enter is sent as CR, as a terminal sends it.
/// Throws std::invalid_argument on an unknown name or an unclosed "<" or '"'.
std::string keys(std::string_view script);

}  // namespace vorkal::testing
