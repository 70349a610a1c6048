/*
 * Checks decodeKey, which names the first key in a run of bytes and tells how many bytes it took.
 * A single table covers three outcomes: a key, an empty key for a complete sequence that has no
 * meaning here, and nullopt when more bytes are needed. The atEnd flag settles unfinished input: a
 * cut sequence then yields its first byte as a key instead of waiting.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/keys.h"

namespace vorkal {
namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;
  // True when no more bytes will come: "\x1b[5" waits while this is false, but gives Escape and
  // takes one byte when it is true.
  bool atEnd;
  // An empty string is not the same as nullopt: "\x1b[Z" gives an empty key with 3 bytes consumed,
  // so the caller can step over it.
  std::optional<std::string> key;  ///< nullopt: no decision yet
  // Can be less than the input: "\x1b[Ax" takes 3 and leaves x for the next call. Rows without a
  // key hold 0, which the loop does not compare.
  std::size_t consumed;
};

// CR LF counts as two keys at this level, while InputScript::nextLine takes the pair as one line
// end.
TEST(KeyDecoder, DecodesKeysAtTheFrontOfTheStream) {
  using keys::extended;
  // The broken letter is written as two literals because a hex escape runs on through every hex
  // digit, and the A would become part of it.
  const DecodeCase cases[] = {
      {"up", "\x1b[A", false, extended(72), 3},
      {"down", "\x1b[B", false, extended(80), 3},
      {"right", "\x1b[C", false, extended(77), 3},
      {"left", "\x1b[D", false, extended(75), 3},
      {"application up", "\x1bOA", false, extended(72), 3},
      {"application down", "\x1bOB", false, extended(80), 3},
      {"application right", "\x1bOC", false, extended(77), 3},
      {"application left", "\x1bOD", false, extended(75), 3},
      {"ctrl up still up", "\x1b[1;5A", false, extended(72), 6},
      {"page up", "\x1b[5~", false, extended(73), 4},
      {"page down", "\x1b[6~", false, extended(81), 4},
      {"home csi", "\x1b[H", false, extended(71), 3},
      {"home ss3", "\x1bOH", false, extended(71), 3},
      {"home vt", "\x1b[1~", false, extended(71), 4},
      {"home rxvt", "\x1b[7~", false, extended(71), 4},
      {"end csi", "\x1b[F", false, extended(79), 3},
      {"end ss3", "\x1bOF", false, extended(79), 3},
      {"end vt", "\x1b[4~", false, extended(79), 4},
      {"end rxvt", "\x1b[8~", false, extended(79), 4},
      {"insert", "\x1b[2~", false, extended(82), 4},
      {"delete", "\x1b[3~", false, extended(83), 4},
      {"shift delete", "\x1b[3;2~", false, extended(83), 6},
      {"only the first key", "\x1b[Ax", false, extended(72), 3},
      {"carriage return", "\r", false, "\r", 1},
      {"line feed", "\n", false, "\r", 1},
      {"cr lf is two keys", "\r\n", false, "\r", 1},
      {"letter", "ab", false, "a", 1},
      {"lone escape at end", "\x1b", true, "\x1b", 1},
      {"escape before a letter", "\x1bx", false, "\x1b", 1},
      {"escape before escape", "\x1b\x1b[A", false, "\x1b", 1},
      {"unknown csi", "\x1b[Z", false, "", 3},
      {"unknown tilde key", "\x1b[99~", false, "", 5},
      {"unknown ss3", "\x1bOP", false, "", 3},
      {"alt-o then a key", "\x1bOx", false, "\x1b", 1},
      {"lone escape waits", "\x1b", false, std::nullopt, 0},
      {"csi waits", "\x1b[", false, std::nullopt, 0},
      {"csi parameter waits", "\x1b[5", false, std::nullopt, 0},
      {"ss3 waits", "\x1bO", false, std::nullopt, 0},
      {"cut csi at end", "\x1b[5", true, "\x1b", 1},
      {"cut ss3 at end", "\x1bO", true, "\x1b", 1},
      {"two-byte letter", "\xc3\xa9x", false, "\xc3\xa9", 2},
      {"three-byte letter", "\xe2\x82\xac", false, "\xe2\x82\xac", 3},
      {"four-byte letter", "\xf0\x9f\x98\x80", false, "\xf0\x9f\x98\x80", 4},
      {"cut letter waits", "\xc3", false, std::nullopt, 0},
      {"cut letter at end", "\xc3", true, "\xc3", 1},
      {"broken letter",
       "\xc3"
       "A",
       false, "\xc3", 1},
      {"code page byte", "\xe9 ", false, "\xe9", 1},
      {"nothing", "", true, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = decodeKey(c.bytes, c.atEnd);
    // Has to stop the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(decoded.has_value(), c.key.has_value());
    if (!decoded) continue;
    EXPECT_EQ(decoded->key, *c.key);
    EXPECT_EQ(decoded->consumed, c.consumed);
  }
}

}  // namespace
}  // namespace vorkal
