/*
 * Drives a key menu loop and the console prompts from scripted input and compares what was handled
 * or returned, and the whole transcript, with what is expected. The handler's result steers the
 * loop: reprint shows the menu again, leave ends it, keep and ignored read on. Key scripts go
 * through keys(), while the prompts get typed lines.
 */
#include "ui/key_menu_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/key_script.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::keys;
using testing::ScriptedConsole;

TEST(KeyMenuLoop, PrintsTheMenuAgainOnlyWhenAChoiceAsksForIt) {
  ScriptedConsole console(keys("x r k <enter> <up> R q"));
  std::vector<std::string> handled;
  KeyMenuLoop(console, {"-----", "<r> again"}, [&](const std::string& key) {
    handled.push_back(key);
    if (key == "r") return MenuResult::reprint;
    if (key == "k") return MenuResult::keep;
    if (key == "q") return MenuResult::leave;
    return MenuResult::ignored;  // "R" too: case matters
  });
  // Enter reaches the handler as "\r" and Up as an extended key; "q" is handed over too before it
  // ends the loop.
  EXPECT_EQ(handled,
            (std::vector<std::string>{"x", "r", "k", "\r", keys::extended(keys::kUp), "R", "q"}));
  EXPECT_EQ(console.transcript(), "-----\n<r> again\n-----\n<r> again\n");
}

TEST(KeyMenuLoop, Prompts) {
  ScriptedConsole console(
      " 12.5 apples\n"
      "  \"a, b\" , c\n"
      "as typed \n");
  // The leading blank is skipped and what follows the whole part is dropped, so " 12.5 apples"
  // gives 12.
  EXPECT_EQ(promptNumber(console, "number of columns = "), 12);
  EXPECT_EQ(promptText(console, "name = "), "a, b");
  EXPECT_EQ(promptLine(console, "line"), "as typed ");
  EXPECT_EQ(console.transcript(),
            "number of columns = ?  12.5 apples\n"
            "name = ?   \"a, b\" , c\n"
            "line? as typed \n");
}

TEST(KeyMenuLoop, ContinueToEndWaitsForOne) {
  const struct {
    const char* name;
    std::string script;
    bool returned;  // false: the input ran out first
  } cases[] = {
      {"1 goes on", "1", true},
      {"other keys are ignored", "2 <enter> <down> 1", true},
      {"only 1 goes on", "2 <enter>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console(keys(c.script));
    const auto end = testing::programEndOf([&] { ContinueToEnd(console); });
    EXPECT_EQ(!end, c.returned);
    EXPECT_EQ(console.transcript(), "<1> = continue and end\n");
  }
}

}  // namespace
}  // namespace vorkal
