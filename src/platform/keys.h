#pragma once

#include <string>

namespace vorkal {

/// Key texts as the program compares them: one character for an ordinary key, "\r" for
/// Enter, and character 255 followed by the scan code for a cursor or function key.
namespace keys {

inline constexpr char kExtendedPrefix = static_cast<char>(255);

enum ScanCode : int {
  kHome = 71,
  kUp = 72,
  kPageUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPageDown = 81,
  kInsert = 82,
  kDelete = 83,
};

inline const std::string kEnter = "\r";
/// Not a key: Console::readFrameKey() returns it when the terminal wants a new frame.
inline const std::string kRedraw = std::string{kExtendedPrefix, 0};
inline const std::string kEscape = "\x1b";

/// The two-character text of an extended key.
inline std::string extended(int scanCode) {
  return std::string{kExtendedPrefix, static_cast<char>(scanCode)};
}

/// True when `key` is the extended key with this scan code.
inline bool isExtended(const std::string& key, int scanCode) {
  return key.size() == 2 && key[0] == kExtendedPrefix &&
         static_cast<unsigned char>(key[1]) == scanCode;
}

/// The held-key test: a terminal reports key events, not key states, so a cursor key counts
/// as held exactly while the key event being handled is that key. Each handler asks with
/// the key it holds, never with a key that a nested wait read since.
inline bool held(const std::string& handledKey, int scanCode) {
  return isExtended(handledKey, scanCode);
}

}  // namespace keys
}  // namespace vorkal
