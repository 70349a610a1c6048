/*
 * Checks line editing at two levels. editedLine takes the raw bytes of a whole session and returns
 * the finished text, while LineEditor takes one decoded key per apply call. After a key, echo
 * gives the bytes that bring the terminal up to date, so the echo tests read it after each apply.
 * Its cursor moves count terminal columns, not bytes or letters, which is why wide letters and
 * tabs have tests of their own.
 */
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace vorkal {
namespace {

TEST(LineEditor, KeysEditTheLineAndNothingElseEntersIt) {
  struct Case {
    const char* name;
    std::string script;  // the bytes a terminal sends, without the final Enter
    std::string line;
  };
  // Two Lefts after "notes" put the cursor before "es", so X gives "notXes". Some scripts are
  // split into two literals so that a following a or b is not read as part of the hex escape.
  const Case cases[] = {
      {"plain text", "notes", "notes"},
      {"left left then a letter is inserted", "notes\x1b[D\x1b[DX", "notXes"},
      {"application cursor keys", "notes\x1bOD\x1bODX", "notXes"},
      {"backspace as DEL and as BS", "notes\x7f\x08X", "notX"},
      {"backspace at the start does nothing",
       "\x7f"
       "a",
       "a"},
      {"delete removes the character at the cursor", "abc\x1b[D\x1b[D\x1b[3~", "ac"},
      {"delete at the end does nothing", "abc\x1b[3~", "abc"},
      {"home and end", "bc\x1b[Ha\x1b[Fd", "abcd"},
      {"home and end in their other forms", "bc\x1b[1~a\x1b[4~d", "abcd"},
      {"right past the end stays at the end", "ab\x1b[C\x1b[Cc", "abc"},
      {"left moves over a whole utf-8 letter",
       "a\xC4\x8D\x1b[D"
       "b",
       "ab\xC4\x8D"},
      {"backspace removes a whole utf-8 letter", "a\xE6\xB1\x89\x7f", "a"},
      {"an escape sequence of another key is ignored", "a\x1b[dB\x1b[5~\x1b[A", "aB"},
      {"a lone escape is ignored", "a\x1b", "a"},
      {"a tab is text, other control bytes are ignored", "a\tb\x01\x04\x1a", "a\tb"},
      {"backspace removes a tab",
       "a\t\x7f"
       "b",
       "ab"},
      {"a stray byte counts as a character", "a\xFF\x1b[Db", "ab\xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(editedLine(c.script), c.line);
  }
}

TEST(LineEditor, EnterEndsTheLine) {
  LineEditor editor;
  EXPECT_FALSE(editor.apply("a"));
  // Only the key that ends the line returns true, and it adds nothing to the text.
  EXPECT_TRUE(editor.apply("\r"));
  EXPECT_EQ(editor.text(), "a");
}

TEST(LineEditor, EchoShowsTypingAsItIsAndRedrawsAfterAnEdit) {
  LineEditor editor;
  editor.apply("a");
  EXPECT_EQ(editor.echo(), "a");
  editor.apply("\xE6\xB1\x89");  // a wide letter: two columns
  EXPECT_EQ(editor.echo(), "\xE6\xB1\x89");
  // An extended key is the byte 0xFF and then its code as a character: K is 75, the number the
  // decoder tests expect for Left.
  editor.apply(
      "\xFF"
      "K");  // Left
  // Goes back 3 columns (a is 1, the wide letter 2), rewrites the text, clears the rest of the
  // row, then steps 2 left to stand before the wide letter.
  EXPECT_EQ(editor.echo(), "\x1b[3Da\xE6\xB1\x89\x1b[K\x1b[2D");
  editor.apply("b");
  EXPECT_EQ(editor.echo(), "\x1b[1Dab\xE6\xB1\x89\x1b[K\x1b[2D");
  editor.apply("\x1b");  // ignored: nothing to show
  EXPECT_EQ(editor.echo(), "");
  editor.apply(
      "\xFF"
      "O");  // End
  EXPECT_EQ(editor.echo(), "\x1b[2Dab\xE6\xB1\x89\x1b[K");
  editor.apply("\x7f");
  // Goes back over a, b and the wide letter, 4 columns; the clear then wipes the 2 columns that
  // the shorter text no longer covers.
  EXPECT_EQ(editor.echo(), "\x1b[4Dab\x1b[K");
  EXPECT_EQ(editor.text(), "ab");
}

TEST(LineEditor, ATabReachesTheTerminalsNextTabStopFromThePrompt) {
  LineEditor editor(3);  // after a prompt of three columns
  editor.apply("a");
  EXPECT_EQ(editor.echo(), "a");
  editor.apply("\t");  // from column 4 to 8
  EXPECT_EQ(editor.echo(), "\t");
  editor.apply("b");
  EXPECT_EQ(editor.echo(), "b");
  editor.apply(
      "\xFF"
      "G");  // Home: back over b, the tab's 4 columns and a
  EXPECT_EQ(editor.echo(), "\x1b[6Da\tb\x1b[K\x1b[6D");
  editor.apply("x");  // the tab now runs from column 5 to 8: 3 columns
  // No move comes first, as the cursor already stood at the start. The 5 columns back are a, the
  // tab's 3 and b, which leaves the cursor just after x.
  EXPECT_EQ(editor.echo(), "xa\tb\x1b[K\x1b[5D");
  EXPECT_EQ(editor.text(), "xa\tb");
}

}  // namespace
}  // namespace vorkal
