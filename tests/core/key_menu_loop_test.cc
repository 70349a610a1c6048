/*
 * Drives the menu loop, the prompts and the ending screens with scripted input and compares what
 * the console printed. The script stands for the user's keys or typed lines, and the transcript
 * shows output and, for prompts, the typed text too.
 */
#include "core/key_menu_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/program_end.h"
#include "support/key_script.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::keys;
using testing::ScriptedConsole;

// The menu appears twice in the transcript: once at the start and once for "r". The other keys add
// nothing, and "q" ends the loop.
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
  EXPECT_EQ(handled,
            (std::vector<std::string>{"x", "r", "k", "\r", keys::extended(keys::kUp), "R", "q"}));
  EXPECT_EQ(console.transcript(), "-----\n<r> again\n-----\n<r> again\n");
}

// The three prompts take successive lines of one script. The number stops at the point of 12.5,
// the text keeps the comma inside its quotes, and the whole line keeps its trailing blank.
TEST(KeyMenuLoop, Prompts) {
  ScriptedConsole console(
      " 12.5 apples\n"
      "  \"a, b\" , c\n"
      "as typed \n");
  EXPECT_EQ(promptNumber(console, "number of columns = "), 12);
  EXPECT_EQ(promptText(console, "name = "), "a, b");
  EXPECT_EQ(promptLine(console, "line"), "as typed ");
  EXPECT_EQ(console.transcript(),
            "number of columns = ?  12.5 apples\n"
            "name = ?   \"a, b\" , c\n"
            "line? as typed \n");
}

TEST(KeyMenuLoop, EndingScreens) {
  const struct {
    const char* name;
    bool continueAndEnd;
    std::string script;
    // It is 3 when the script runs out while the screen still waits for "1".
    int exitCode;
    std::string printed;
  } cases[] = {
      {"1 ends", true, "1", 0, "<1> = continue and end\n"},
      {"other keys are ignored", true, "2 <enter> <down> 1", 0, "<1> = continue and end\n"},
      {"only 1 ends", true, "2 <enter>", 3, "<1> = continue and end\n"},
      {"any key ends", false, "<pgdn>", 0, ""},
      {"Enter ends", false, "<enter>", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console(keys(c.script));
    // The program's end comes back as a value, so the loop can go on to the next case.
    const auto end = testing::programEndOf(
        [&] { c.continueAndEnd ? ContinueAndEnd(console) : EndOnAnyKey(console); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode, c.exitCode);
    EXPECT_EQ(console.transcript(), c.printed);
  }
}

}  // namespace
}  // namespace vorkal
