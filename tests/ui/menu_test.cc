#include "ui/menu.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/key_script.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::keys;
using testing::ScriptedConsole;

// What the entries of the test menus saw.
struct Seen {
  std::vector<std::string> ran;
};

const std::array<MenuEntry<Seen>, 4> kLoopMenu{{
    {"r", "<r> again", [](Seen& seen) { return seen.ran.push_back("r"), MenuResult::reprint; }},
    {"k", "<k> keep", [](Seen& seen) { return seen.ran.push_back("k"), MenuResult::keep; }},
    {"q\r", "<q> quit", [](Seen& seen) { return seen.ran.push_back("q"), MenuResult::leave; }},
    {"", "", [](Seen& seen) { return seen.ran.push_back("up"), MenuResult::keep; }, keys::kUp},
}};

TEST(RunMenu, ShowsTheMenuAgainOnlyWhenAChoiceAsksForIt) {
  ScriptedConsole console(keys("x r k <up> R q"));
  Seen seen;
  RunMenu(printedMenu(console, {"-----", "<r> again"}), kLoopMenu, seen);
  // "x" and "R" select nothing (case matters); the held Up selects its entry.
  EXPECT_EQ(seen.ran, (std::vector<std::string>{"r", "k", "up", "q"}));
  EXPECT_EQ(console.transcript(), "-----\n<r> again\n-----\n<r> again\n");
}

TEST(RunMenu, AOneKeyMenuLeavesOnAKeyThatSelectsNothing) {
  for (const char* script : {"x", "q"}) {
    SCOPED_TRACE(script);
    ScriptedConsole console(keys(std::string(script) + " r"));
    Seen seen;
    RunMenu(printedMenu(console, {"menu"}, true), kLoopMenu, seen);
    EXPECT_EQ(seen.ran.size(), std::string(script) == "q" ? 1U : 0U);
    EXPECT_EQ(console.readKey(), "r");  // the key after the menu's one is left unread
  }
}

// A menu whose entries lead elsewhere returns the first choice's result; keys that select
// nothing are read past, or end a one-key menu with an empty result.
const std::array<MenuEntry<Seen, std::optional<int>>, 2> kValueMenu{{
    {"1", "<1> one", [](Seen&) { return std::optional<int>(1); }},
    {"2\r", "<2> two", [](Seen&) { return std::optional<int>(2); }},
}};

TEST(RunMenu, AValueMenuReturnsTheResultOfItsChoice) {
  const struct {
    const char* script;
    bool oneKey;
    std::optional<int> result;
  } cases[] = {
      {"x 3 <enter>", false, 2},
      {"1", false, 1},
      {"x 1", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptedConsole console(keys(c.script));
    Seen seen;
    EXPECT_EQ(RunMenu(printedMenu(console, {"menu"}, c.oneKey), kValueMenu, seen), c.result);
    EXPECT_EQ(console.transcript(), "menu\n");  // shown once, whatever was read past
  }
}

// The grid's way: entries of one mode, the mode asked before each key, a new screen after
// every key.
enum class Step { first, second };
struct Stepper {
  Step step = Step::first;
  std::vector<std::string> ran;
};
const std::array<MenuEntry<Stepper>, 3> kStepMenu{{
    {"a", "first step",
     [](Stepper& s) { return s.ran.push_back("a1"), s.step = Step::second, MenuResult::keep; }, 0,
     modeBit(static_cast<int>(Step::first))},
    {"a", "second step", [](Stepper& s) { return s.ran.push_back("a2"), MenuResult::keep; }, 0,
     modeBit(static_cast<int>(Step::second))},
    {"9", "end", [](Stepper&) { return MenuResult::leave; }},
}};

TEST(RunMenu, EntriesWorkInTheirModesAndTheScreenCanRedrawAfterEveryKey) {
  ScriptedConsole console(keys("a x a 9"));
  Stepper stepper;
  int shown = 0;
  MenuScreen screen;
  screen.show = [&shown] { ++shown; };
  screen.readKey = [&console] { return console.readKey(); };
  screen.mode = [&stepper] { return modeBit(static_cast<int>(stepper.step)); };
  screen.showAfterEveryKey = true;
  RunMenu(screen, kStepMenu, stepper);
  EXPECT_EQ(stepper.ran, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(shown, 4);  // the first screen and one after each key before the "9"
}

}  // namespace
}  // namespace vorkal
