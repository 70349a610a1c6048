/*
 * Builds the MenuScreen of a printed menu; its functions keep a reference to the console, which
 * must outlive the screen.
 */
#include "ui/menu.h"

#include <utility>

namespace vorkal {

MenuScreen printedMenu(Console& console, std::vector<std::string> lines, bool oneKey) {
  MenuScreen screen;
  screen.show = [&console, lines = std::move(lines)] {
    for (const auto& line : lines) console.printLine(line);
  };
  screen.readKey = [&console] { return console.readKey(); };
  screen.oneKey = oneKey;
  return screen;
}

}  // namespace vorkal
