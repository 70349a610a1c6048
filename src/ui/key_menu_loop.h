#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"

namespace vorkal {

/// What a menu's key handler did with a key.
enum class MenuResult {
  ignored,  ///< the key matches no choice: read the next key
  reprint,  ///< the choice ran and came back: print the menu again, read the next key
  keep,     ///< the choice ran and came back: read the next key without printing the menu
  leave,    ///< the choice ends the menu
};

/// One entry of a menu's table: the keys that select it, its label and what it does on the
/// menu's context. Every menu of the program is such a table, as the grid's is. Its action
/// says what the menu does next (MenuResult), or, in the menus whose choices lead to other
/// screens, where to go.
template <class Context, class Result = MenuResult>
struct MenuEntry {
  std::string_view keys;  ///< each character is a key that selects it: "1\r" is "1" or Enter
  /// The menu's line for it ("<1> editing table"); a menu that shows its keys otherwise
  /// (or not at all) says here what the entry does.
  std::string_view label;
  Result (*action)(Context& context);
  int scanCode = 0;  ///< an extended key that selects it too (see keys::held); 0 for none
};

/// What a key list or a test knows of a menu entry.
struct MenuKey {
  std::string keys;
  std::string label;
};

/// The entry of `entries` that `key` selects; nullptr when none does.
template <class Entries>
const typename Entries::value_type* selectedEntry(const Entries& entries, const std::string& key) {
  for (const auto& entry : entries) {
    if (key.size() == 1 && entry.keys.find(key.front()) != std::string_view::npos) return &entry;
    if (entry.scanCode != 0 && keys::held(key, entry.scanCode)) return &entry;
  }
  return nullptr;
}

/// Runs the entry of `entries` that `key` selects; MenuResult::ignored when none does.
template <class Entries, class Context>
MenuResult runMenuEntry(const Entries& entries, const std::string& key, Context& context) {
  const auto* entry = selectedEntry(entries, key);
  return entry ? entry->action(context) : MenuResult::ignored;
}

/// The lines of a menu that shows every entry: `heading`, then the labels of `entries` in
/// order.
template <class Entries>
std::vector<std::string> menuLabels(const Entries& entries, std::vector<std::string> heading = {}) {
  heading.reserve(heading.size() + entries.size());
  for (const auto& entry : entries) heading.emplace_back(entry.label);
  return heading;
}

/// The keys and labels of `entries`.
template <class Entries>
std::vector<MenuKey> menuKeys(const Entries& entries) {
  std::vector<MenuKey> list;
  list.reserve(entries.size());
  for (const auto& entry : entries)
    list.push_back({std::string(entry.keys), std::string(entry.label)});
  return list;
}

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

/// Prints "<1> = continue and end" and waits for the key "1"; the caller ends the program.
void ContinueToEnd(Console& console);

}  // namespace vorkal
