/*
 * Feeds an InputScript from chunks held in memory and checks how the bytes are cut into keys and
 * typed lines. nextKey and nextLine consume from one shared position, so the order of calls in a
 * test is part of what it checks. Where one chunk stops and the next begins must not change the
 * result. Once nothing is left, either call throws InputEnded.
 */
#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/input_ended.h"
#include "platform/keys.h"

namespace vorkal {
namespace {

// A script that arrives in the given chunks, one per refill, as a pipe may deliver it.
InputScript chunkedScript(std::vector<std::string> chunks) {
  // The callable shares ownership of the queue, so the queue outlives this function and stays one
  // and the same if the callable is copied.
  auto pending = std::make_shared<std::deque<std::string>>(chunks.begin(), chunks.end());
  return InputScript([pending](std::string& buffer) {
    if (pending->empty()) return false;
    // Appends, because the buffer may still hold bytes that no key or line has used.
    buffer += pending->front();
    pending->pop_front();
    return true;
  });
}

void expectInputEnded(InputScript& script, bool asLine) {
  EXPECT_THROW(asLine ? script.nextLine() : script.nextKey(), InputEnded)
      << "the script did not end";
}

TEST(InputScript, KeysThenATypedLine) {
  auto script =
      chunkedScript({"3"
                     "12\n"
                     "8"});
  // The adjacent literals join into a single chunk, "312\n8": the key takes only the 3, the line
  // takes 12 with its line feed, and 8 remains as a key.
  EXPECT_EQ(script.nextKey(), "3");
  EXPECT_EQ(script.nextLine(), "12");
  EXPECT_EQ(script.nextKey(), "8");
  expectInputEnded(script, false);
}

TEST(InputScript, LineEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    std::string keyAfter;
  };
  const Case cases[] = {
      {"lf", {"ab\ncd\nx"}, {"ab", "cd"}, "x"},
      {"cr lf ends one line", {"ab\r\ncd\r\nx"}, {"ab", "cd"}, "x"},
      {"lone cr", {"ab\rx"}, {"ab"}, "x"},
      {"cr lf split between reads", {"ab\r", "\nx"}, {"ab"}, "x"},
      {"empty line", {"\nx"}, {""}, "x"},
      {"line in pieces", {"a", "b", "c\n", "x"}, {"abc"}, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = chunkedScript(c.chunks);
    for (const auto& line : c.lines) EXPECT_EQ(script.nextLine(), line);
    // Proves that the line end was consumed whole: after "ab\r" and "\nx", a leftover line feed
    // would come out here as "\r" instead of x.
    EXPECT_EQ(script.nextKey(), c.keyAfter);
  }
}

TEST(InputScript, KeysAreDecodedAcrossReads) {
  auto script = chunkedScript({"\x1b[", "A", "\x1b[Z", "q", "\n", "\x1b"});
  // "\x1b[" alone decides nothing, so the script has to refill and join it with "A" before it can
  // name Up.
  EXPECT_EQ(script.nextKey(), keys::extended(keys::kUp));
  EXPECT_EQ(script.nextKey(), "q");  // the unknown sequence names no key
  EXPECT_EQ(script.nextKey(), "\r");
  EXPECT_EQ(script.nextKey(), "\x1b");  // Escape alone once the input has ended
  expectInputEnded(script, false);
}

TEST(InputScript, EndOfInputStopsTheProgram) {
  {
    auto script = chunkedScript({});
    expectInputEnded(script, false);
  }
  {
    auto script = chunkedScript({"12"});
    EXPECT_EQ(script.nextLine(), "12");  // an unfinished last line still counts
    expectInputEnded(script, true);
  }
}

}  // namespace
}  // namespace vorkal
