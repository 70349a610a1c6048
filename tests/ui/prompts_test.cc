/*
 * Feeds the line prompts and the wait for "1" from a scripted console. The three prompts read one
 * shared input in turn, so their order must match its lines, and the transcript shows the
 * questions with the typed answers.
 */
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_script.h"
#include "support/program_end_of.h"
#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::keys;
using testing::ScriptedConsole;

TEST(Prompts, ReadTheTypedLineNumberAndText) {
  ScriptedConsole console(
      " 12.5 apples\n"
      "  \"a, b\" , c\n"
      "as typed \n");
  EXPECT_EQ(promptNumber(console, "number of columns = "), 12);
  // The quotes keep the comma in the name; the comma after them ends it, so "c" is dropped.
  EXPECT_EQ(promptText(console, "name = "), "a, b");
  EXPECT_EQ(promptLine(console, "line"), "as typed ");
  EXPECT_EQ(console.transcript(),
            "number of columns = ?  12.5 apples\n"
            "name = ?   \"a, b\" , c\n"
            "line? as typed \n");
}

TEST(Prompts, ContinueToEndWaitsForOne) {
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
    // Running out of keys ends the program; programEndOf() reports that end, and gives an empty
    // result when the call simply returns.
    const auto end = testing::programEndOf([&] { ContinueToEnd(console); });
    EXPECT_EQ(!end, c.returned);
    EXPECT_EQ(console.transcript(), "<1> = continue and end\n");
  }
}

}  // namespace
}  // namespace vorkal
