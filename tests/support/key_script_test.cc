/*
 * Checks the script conversion from two sides. One table compares the produced bytes literally;
 * another feeds the bytes of each named key to decodeKey, so that the names stay in step with the
 * decoder that reads them. Malformed scripts must throw instead of yielding bytes.
 */
#include "support/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace vorkal::testing {
namespace {

TEST(KeyScript, SpellsKeysAndTypedText) {
  struct Case {
    const char* script;
    std::string bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"3 3 <down>", "33\x1b[B"},
      {"7 12<enter> 9", "712\r9"},
      {"<pgdn><pgup>", "\x1b[6~\x1b[5~"},
      {"  x  ", "x"},
      {"Task;Note<enter><enter>", "Task;Note\r\r"},
      {"\"  My Plan \"<enter>", "  My Plan \r"},
      {"\"<down>\"", "<down>"},
      {R"("say \"hi\" \\ ")", "say \"hi\" \\ "},
      {"a<space>b", "a b"},
      {"\xc4\x8d<esc>", "\xc4\x8d\x1b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(keys(c.script), c.bytes);
  }
}

TEST(KeyScript, NamedKeysDecodeToTheirKeys) {
  using keys::extended;
  struct Case {
    const char* script;
    std::string key;
  };
  const Case cases[] = {
      {"<up>", extended(keys::kUp)},
      {"<down>", extended(keys::kDown)},
      {"<left>", extended(keys::kLeft)},
      {"<right>", extended(keys::kRight)},
      {"<pgup>", extended(keys::kPageUp)},
      {"<pgdn>", extended(keys::kPageDown)},
      {"<home>", extended(keys::kHome)},
      {"<end>", extended(keys::kEnd)},
      {"<ins>", extended(keys::kInsert)},
      {"<del>", extended(keys::kDelete)},
      {"<enter>", keys::kEnter},
      {"<esc>", keys::kEscape},
      {"<space>", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string bytes = keys(c.script);
    // The bytes are complete, so atEnd is true: a lone Escape byte, which also begins the arrow
    // sequences, must still decode to a key.
    const auto decoded = decodeKey(bytes, /*atEnd=*/true);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->key, c.key);
    // Full consumption rules out a name that yields the right key followed by stray bytes.
    EXPECT_EQ(decoded->consumed, bytes.size());
  }
}

TEST(KeyScript, MistakesInTheScriptAreReported) {
  // Names are case-sensitive, so "<Down>" fails like the misspelt "<dwon>"; "<>" is an empty name.
  for (const char* script : {"<dwon>", "<down", "x <>", "\"open", "<Down>"}) {
    SCOPED_TRACE(script);
    EXPECT_THROW(keys(script), std::invalid_argument);
  }
}

}  // namespace
}  // namespace vorkal::testing
