#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"

namespace vorkal {

/// What a menu entry that leads nowhere else did with its key.
enum class MenuResult {
  ignored,  ///< the key matches no choice: read the next key
  reprint,  ///< the choice ran and came back: show the menu again, read the next key
  keep,     ///< the choice ran and came back: read the next key without showing the menu
  leave,    ///< the choice ends the menu
};

/// The modes a menu entry works in, a bit each (see modeBit); a menu without modes runs
/// in every mode.
using MenuModes = unsigned;
inline constexpr MenuModes kEveryMode = ~0U;
/// The bit of mode number `mode` (an enumerator's value).
constexpr MenuModes modeBit(int mode) {
  return 1U << static_cast<unsigned>(mode);
}

/// One entry of a menu's table, the one shape of every menu of the program and of the
/// grid's commands: the keys that select it, its label and what it does on the menu's
/// context. Its action says what the menu does next (MenuResult), or, in the menus whose
/// choices lead to other screens, where to go. A new command is one row and its function.
template <class Context, class Result = MenuResult>
struct MenuEntry {
  std::string_view keys;  ///< each character is a key that selects it: "1\r" is "1" or Enter
  /// The menu's line for it ("<1> editing table"); a menu that shows its keys otherwise
  /// (or not at all) says here what the entry does.
  std::string_view label;
  Result (*action)(Context& context);
  int scanCode = 0;  ///< an extended key that selects it too (see keys::held); 0 for none
  MenuModes modes = kEveryMode;  ///< the modes it works in
};

/// What a key list or a test knows of a menu entry.
struct MenuKey {
  std::string keys;
  std::string label;
};

/// The entry of `entries` that `key` selects in mode `mode`; nullptr when none does.
template <class Entries>
const typename Entries::value_type* selectedEntry(const Entries& entries, const std::string& key,
                                                  MenuModes mode = kEveryMode) {
  for (const auto& entry : entries) {
    if ((entry.modes & mode) == 0) continue;
    if (key.size() == 1 && entry.keys.find(key.front()) != std::string_view::npos) return &entry;
    if (entry.scanCode != 0 && keys::held(key, entry.scanCode)) return &entry;
  }
  return nullptr;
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

/// How a menu shows itself and takes its keys (see RunMenu).
struct MenuScreen {
  std::function<void()> show;            ///< prints the menu; the grid draws its frame
  std::function<std::string()> readKey;  ///< the next key
  /// The mode the entries are selected in, asked before each key (the grid's copy steps
  /// change it); empty: every mode.
  std::function<MenuModes()> mode;
  bool showAfterEveryKey = false;  ///< the grid: a new frame after every key
  bool oneKey = false;             ///< a key that selects nothing leaves the menu
};

/// The screen of a menu of printed lines: `lines` on the console, keys from it.
MenuScreen printedMenu(Console& console, std::vector<std::string> lines, bool oneKey = false);

/// The one menu runner. Shows the menu, reads a key and runs the entry it selects in the
/// screen's mode. A menu of MenuResult entries goes on as each result says until one leaves;
/// a menu whose entries lead elsewhere returns the result of the first entry selected. Keys
/// that select nothing are read past, or, in a one-key menu, leave it (with an empty result).
template <class Entries, class Context>
auto RunMenu(const MenuScreen& screen, const Entries& entries, Context& context) {
  using Result = decltype(entries.begin()->action(context));
  bool shown = false;
  for (;;) {
    if (!shown) screen.show();
    shown = true;
    const std::string key = screen.readKey();
    const auto* entry = selectedEntry(entries, key, screen.mode ? screen.mode() : kEveryMode);
    if constexpr (std::is_same_v<Result, MenuResult>) {
      MenuResult result = entry ? entry->action(context) : MenuResult::ignored;
      if (result == MenuResult::ignored && screen.oneKey) result = MenuResult::leave;
      if (result == MenuResult::leave) return;
      if (result == MenuResult::reprint || screen.showAfterEveryKey) shown = false;
    } else {
      if (entry) return entry->action(context);
      if (screen.oneKey) return Result{};
      if (screen.showAfterEveryKey) shown = false;
    }
  }
}

}  // namespace vorkal
