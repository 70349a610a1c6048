/*
 * Prints a menu and hands keys to a callback until it says leave, and offers small prompts built
 * on promptLine, which differ in how they convert the typed line.
 */
#include "ui/key_menu_loop.h"

#include "core/text.h"

namespace vorkal {

void KeyMenuLoop(Console& console, const std::vector<std::string>& lines,
                 const std::function<MenuResult(const std::string& key)>& onKey) {
  // Cleared by reprint alone, so the lines are printed before the first key and again only on
  // request.
  bool shown = false;
  for (;;) {
    if (!shown) {
      for (const auto& line : lines) console.printLine(line);
      shown = true;
    }
    switch (onKey(console.readKey())) {
      // The break ends the switch, not the loop: the next key is read with the menu left as it
      // stands.
      case MenuResult::ignored:
      case MenuResult::keep:
        break;
      case MenuResult::reprint:
        shown = false;
        break;
      case MenuResult::leave:
        return;
    }
  }
}

std::string promptLine(Console& console, const std::string& prompt) {
  console.print(prompt + "? ");
  return console.readLine();
}

int promptNumber(Console& console, const std::string& prompt) {
  return typedNumber(promptLine(console, prompt));
}

int promptRoundedNumber(Console& console, const std::string& prompt) {
  return typedRoundedNumber(promptLine(console, prompt));
}

std::string promptText(Console& console, const std::string& prompt) {
  return typedText(promptLine(console, prompt));
}

void ContinueToEnd(Console& console) {
  console.printLine("<1> = continue and end");
  while (console.readKey() != "1") {
  }
}

std::string AnyKeyToContinue(Console& console) {
  console.printLine("<...> any key to continue");
  return console.readKey();
}

}  // namespace vorkal
