/*
 * Checks the listing sort from its parts up to whole runs: the comparison, the sorting of one
 * chunk, the order check of a file, then SortListing itself. sortLines passes lines through in.txt
 * and out.txt, while expectedOrder works out the same result in memory as a reference. The whole
 * runs also look at the progress output and at the chunk files that stay on disk.
 */
#include "tables/listing_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/text.h"
#include "platform/files.h"
#include "support/flow_fixture.h"

namespace vorkal {
namespace {

using testing::FlowFixture;
using testing::ScopedWorkDir;

// Sorts `lines`, written to "in.txt", into "out.txt" in a new session of `fixture`;
// returns the lines of "out.txt".
std::vector<std::string> sortLines(FlowFixture& fixture, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  testing::writeFile("in.txt", text);
  Session& s = fixture.start("");
  EXPECT_TRUE(SortListing(s.console, "in.txt", "out.txt"));
  return readLines("out.txt");
}

// Short lines from a small alphabet, so that duplicates, blank lines, case variants and
// beginnings of other lines all occur.
std::vector<std::string> sampleLines(int count) {
  // The fixed seed gives the same lines on each run, as the standard defines the sequence of
  // mt19937.
  std::mt19937 random(7);
  const std::string alphabet = "abcABC.z_ \xe9";
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Lengths run from 0 to 8, so blank lines occur as well.
    std::string line(random() % 9, ' ');
    for (auto& c : line) c = alphabet[random() % alphabet.size()];
    lines.push_back(line);
  }
  return lines;
}

// Lower-casing before the sort makes case variants identical, so the order among equal lines
// cannot show in the result.
std::vector<std::string> expectedOrder(std::vector<std::string> lines) {
  for (auto& line : lines) line = lowerAscii(line);
  // std::string compares bytes as unsigned, so \xe9 comes after "z" here too, whatever the sign of
  // char.
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(ListingSort, LineOrderComparesUnsignedBytesWithBeginningsFirst) {
  struct Case {
    std::string a, b;
    bool less;
  };
  // A blank (0x20) sorts before "b", which puts "a b" before "ab". "Z" (0x5A) comes before "a"
  // (0x61), as the comparison itself does not fold case.
  const Case cases[] = {
      {"", "a", true},      {"a", "", false},    {"", "", false},   {"a", "ab", true},
      {"ab", "a", false},   {"ab", "b", true},   {"Z", "a", true},  {"z", "\xe9", true},
      {"\xe9", "z", false}, {"a b", "ab", true}, {"a", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " < " + c.b);
    EXPECT_EQ(listingLess(c.a, c.b), c.less);
  }
}

TEST(ListingSort, ChunkIsLowerCasedWithBlankLinesFirstAndDuplicatesKept) {
  // \xc9 keeps its value because only ASCII letters are folded, and it sorts last as a high byte.
  EXPECT_EQ(sortedChunk({"Zeta", "", "alpha", "ALPHA", "", "\xc9t\xe9", "Alpha "}),
            (std::vector<std::string>{"", "", "alpha", "alpha", "alpha ", "zeta", "\xc9t\xe9"}));
}

TEST(ListingSort, OrderCheckFindsALineSmallerThanTheOneBefore) {
  ScopedWorkDir dir;
  struct Case {
    std::string text;
    bool inOrder;
  };
  // The last text goes wrong only at its fourth line, "ab" after "b". A comparison with the first
  // line alone would miss it.
  const Case cases[] = {
      {"", true},
      {"a\r\nb\r\n", true},
      {"b\r\na\r\n", false},
      {"a\r\na\r\n", true},
      {"\r\na\r\n", true},
      {"a\r\n\r\n", false},
      {"a\r\nab\r\nb\r\nab\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing::writeFile("check.txt", c.text);
    EXPECT_EQ(isInListingOrder("check.txt"), c.inOrder);
  }
  // A missing file counts as in order, like an empty one.
  EXPECT_TRUE(isInListingOrder("missing.txt"));
}

TEST(ListingSort, ChunksAndProgressLinesFollowTheInputLength) {
  struct Case {
    int lines;
    std::string progress;
    std::vector<long long> chunkLines;
  };
  // A chunk takes up to 2000 lines, and only full chunks report progress: 4500 lines give chunks
  // of 2000, 2000 and 500, but two progress lines.
  const Case cases[] = {
      {1, "", {1}},
      {2000, " file_03_1.txt  2000/ 2000\n", {2000}},
      {2001, " file_03_1.txt  2000/ 2001\n", {2000, 1}},
      {4500, " file_03_1.txt  2000/ 4500\n file_03_2.txt  4000/ 4500\n", {2000, 2000, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    FlowFixture fixture;
    // Its number lies beyond the chunks written here, so it can only disappear by being removed,
    // not by being overwritten.
    testing::writeFile("file_03_9.txt", "left from an earlier sort\r\n");
    const auto input = sampleLines(c.lines);

    EXPECT_EQ(sortLines(fixture, input), expectedOrder(input));
    EXPECT_EQ(fixture.transcript().text(), c.progress);
    for (std::size_t k = 0; k < c.chunkLines.size(); ++k) {
      const std::string chunk = chunkFileName(static_cast<int>(k + 1));
      EXPECT_EQ(countLines(chunk), c.chunkLines[k]) << chunk;
      EXPECT_TRUE(isInListingOrder(chunk)) << chunk;
    }
    // No file follows the last chunk, so exactly 2000 lines do not leave an empty second one.
    EXPECT_FALSE(fileExists(chunkFileName(static_cast<int>(c.chunkLines.size()) + 1)));
    EXPECT_FALSE(fileExists("file_03_9.txt"));
    EXPECT_EQ(testing::fileText("sort_output.txt"), testing::fileText("out.txt"));
  }
}

TEST(ListingSort, FoldsCaseIntoAdjacentEqualLines) {
  FlowFixture fixture;
  sortLines(fixture, {"B.csv", "a.csv", "a.CSV"});
  EXPECT_EQ(testing::fileText("out.txt"), "a.csv\r\na.csv\r\nb.csv\r\n");
}

TEST(ListingSort, ReplacesEarlierOutput) {
  FlowFixture fixture;
  // The old text has more lines than the new, so a remainder of it would show.
  testing::writeFile("out.txt", "old\r\nlines\r\nhere\r\n");
  EXPECT_EQ(sortLines(fixture, {"x"}), std::vector<std::string>{"x"});
}

TEST(ListingSort, EmptyInputNameEndsTheProgramSilently) {
  FlowFixture fixture;
  Session& s = fixture.start("");
  EXPECT_FALSE(SortListing(s.console, "", "out.txt")) << "the sort went on without an input";
  EXPECT_EQ(fixture.transcript().text(), "");
  EXPECT_FALSE(fileExists("out.txt"));
}

// 201 chunks: the first pass merges 200 of them, its result becomes chunk 1 and chunk 201
// becomes chunk 2, and a second pass of two finishes the sort.
TEST(ListingSort, MoreChunksThanOnePassCanOpenTakeASecondPass) {
  FlowFixture fixture;
  // At 2000 lines a chunk this makes 200 full chunks and one with a single line.
  const auto input = sampleLines(400001);

  EXPECT_EQ(sortLines(fixture, input), expectedOrder(input));

  const std::string transcript = fixture.transcript().text();
  EXPECT_EQ(std::count(transcript.begin(), transcript.end(), '\n'), 200);
  EXPECT_TRUE(transcript.ends_with(" file_03_200.txt  400000/ 400001\n"));
  EXPECT_EQ(countLines("file_03_1.txt"), 400000);
  EXPECT_EQ(countLines("file_03_2.txt"), 1);
  EXPECT_FALSE(fileExists("file_03_3.txt"));
  EXPECT_FALSE(fileExists("file_03_200.txt"));
  // Chunk 201 is still there under its old number, so its line was copied into chunk 2 and the
  // file not renamed.
  EXPECT_EQ(countLines("file_03_201.txt"), 1);
}

}  // namespace
}  // namespace vorkal
