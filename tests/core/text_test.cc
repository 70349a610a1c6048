/*
 * Checks the text helpers for typed input, table cells, file names and screen output, mostly by
 * tables of input and expected result. The cases lean on the edges: empty text, tabs against
 * blanks, numbers out of range and bytes above 0x7f. One test compares textLines with a real
 * reading of a file instead of a fixed result.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <vector>

#include <cfloat>
#include <climits>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

TEST(Text, TypedNumbersTakeTheLeadingIntegerAndRowNumbersRound) {
  const struct {
    std::string line;
    // Reading stops at the first character that cannot continue an integer, so "1e1" gives 1.
    // Leading blanks are skipped but a tab is not, and values out of range stop at INT_MIN or
    // INT_MAX.
    int integer;  // typedNumber
    // Reads fraction and exponent before rounding, so "1e1" gives 10. Halves go to the even
    // neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    int rounded;  // typedRoundedNumber
  } cases[] = {
      {"12abc", 12, 12},
      {"  7", 7, 7},
      {"", 0, 0},
      {"x", 0, 0},
      {"-3", -3, -3},
      {"1.6", 1, 2},
      {"1e1", 1, 10},
      {"2.5", 2, 2},
      {"3.5", 3, 4},
      {"-2.5", -2, -2},
      {"2.6", 2, 3},
      {"+4", 4, 4},
      {".6x", 0, 1},
      {"1e2", 1, 100},
      {"1d2", 1, 100},
      {"1e", 1, 1},
      {"7,8", 7, 7},
      {"- 5", 0, 0},
      {"\t7", 0, 0},
      {"99999999999", INT_MAX, INT_MAX},
      {"-99999999999", INT_MIN, INT_MIN},
      {"-2147483648", INT_MIN, INT_MIN},
      {"1e30", 1, INT_MAX},
      {std::string(400, '9'), INT_MAX, INT_MAX},
      {"-1e999", -1, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(typedNumber(c.line), c.integer);
    EXPECT_EQ(typedRoundedNumber(c.line), c.rounded);
  }
}

// "D" works as an exponent letter like "E", so "2D+1" is 20. Text without a leading number gives
// 0, and a value too large gives DBL_MAX rather than infinity.
TEST(Text, NumericValueReadsTheLongestLeadingNumber) {
  const struct {
    const char* text;
    double want;
  } cases[] = {
      {" -2.5x", -2.5}, {".25", 0.25}, {"5.", 5}, {"1E-2", 0.01},     {"2D+1", 20},
      {"e5", 0},        {"-", 0},      {".", 0},  {"1e999", DBL_MAX}, {"12 34", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.want);
  }
}

// Quotes protect commas and blanks, and a missing closing quote lets the item run to the end of
// the line. Without quotes the blanks around the item are dropped, but tabs stay.
TEST(Text, TypedTextIsTheFirstCommaSeparatedItem) {
  const struct {
    const char* line;
    const char* want;
  } cases[] = {
      {"a, b", "a"},
      {"\"a, b\", c", "a, b"},
      {"  x  ", "x"},
      {"", ""},
      {"  \"quoted  \"  ", "quoted  "},
      {"\"unclosed, item", "unclosed, item"},
      {"two words, more", "two words"},
      {",second", ""},
      {"\ttab\t", "\ttab\t"},
      {"pl\xe9"
       "ase",
       "pl\xe9"
       "ase"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(typedText(c.line), c.want);
  }
}

TEST(Text, LowerCaseChangesOnlyAsciiLetters) {
  // "@" and "[" are the neighbours of "A" and "Z" in ASCII, so a range that is one too wide would
  // show here.
  EXPECT_EQ(lowerAscii("WWW.Shop-Z@[\xc3\x89\xc9]"), "www.shop-z@[\xc3\x89\xc9]");
}

// A value the program writes to a work file is kept from the text written: the lines of that
// text must be the ones a reading of the file gives.
TEST(Text, TextLinesAreTheLinesAFileOfTheTextReadsAs) {
  const testing::ScopedWorkDir dir;
  for (const std::string text : {"", "a", "a\r\n", "a\r\nb", "\r\n", "a\n\nb\n", "a\rb\r", "a\r\rb",
                                 "a\n\rb", " x \r\n\r\n y\r\n", "/home/user/dir\r\n"}) {
    // PrintToString writes line ends as escapes, which keeps the failing case readable in the
    // trace.
    SCOPED_TRACE(::testing::PrintToString(text));
    testing::writeFile("lines.txt", text);
    // The expected lines come from readLines, so a change in how either function treats a lone
    // "\r", "\n\r" or a missing last line end must be made in both.
    EXPECT_EQ(textLines(text), readLines("lines.txt"));
  }
}

TEST(Text, TrimRemovesOnlySpaces) {
  EXPECT_EQ(trimSpaces("  a b  "), "a b");
  EXPECT_EQ(trimSpaces("\ta\t "), "\ta\t");
  EXPECT_EQ(trimSpaces("   "), "");
}

TEST(Text, ShownTextMarksControlBytesOneForOne) {
  using namespace std::string_literals;
  EXPECT_EQ(shownText("\x1b]0;title\x07\x1b[31mred"s), "?]0;title??[31mred");
  // The s suffix matters: a plain literal would end at the zero byte, and the seven marks expected
  // here would never be reached.
  EXPECT_EQ(shownText("a\0b\bc\td\re\nf\x7fg\x1f"s), "a?b?c?d?e?f?g?");
  // Letters of code pages and UTF-8 sequences pass unchanged.
  EXPECT_EQ(shownText("\xE8\x9A \xC4\x8D ~ 20"), "\xE8\x9A \xC4\x8D ~ 20");
}

// Device names are refused in any case and with any extension: what counts is the part before the
// first dot without its trailing blanks, so "nul .csv" and "COM9.tar.gz" fail. Only one digit from
// 1 to 9 makes a port name, hence "com0" and "com10" pass. A trailing dot or blank is refused as
// well.
TEST(Text, PlainFileNamesAreThoseEverySystemTakes) {
  const struct {
    std::string name;
    bool plain;
  } cases[] = {
      {"plan", true},
      {"my plan 2025", true},
      {"\xC4\x8D"
       "aj",
       true},
      {"plan.csv", true},
      {"com0", true},
      {"com10", true},
      {"console", true},
      {"nula", true},
      {".hidden", true},
      {"", false},
      {".", false},
      {"..", false},
      {"a/b", false},
      {"..\\x", false},
      {"c:x", false},
      {std::string("a\0b", 3), false},
      {"a\tb", false},
      {"a\x1b"
       "b",
       false},
      {"a?b", false},
      {"a*b", false},
      {"a\"b", false},
      {"a<b", false},
      {"a>b", false},
      {"a|b", false},
      {"notes.", false},
      {"notes ", false},
      {"con", false},
      {"PRN", false},
      {"Aux", false},
      {"nul", false},
      {"nul.txt", false},
      {"nul .csv", false},
      {"com1", false},
      {"COM9.tar.gz", false},
      {"lpt1", false},
      {"lpt9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isPlainFileName(c.name), c.plain);
  }
}

// This is a test of the characters used, not of a valid number: digits, signs, point and comma
// pass in any order, and at least one of them must be there besides blanks.
TEST(Text, LooksNumeric) {
  struct Case {
    const char* cell;
    bool numeric;
  };
  const Case cases[] =
      {
          {"-12", true},          {"12,50", true}, {"+3.5", true},
          {"2024.01.05  ", true},  // a calendar date cell with its two trailing blanks
          {" 1 000 ", true},       // blanks count nowhere
          {",.-+", true},          // no digit needed
          {"1/2", false},         {"", false},     {"   ", false},
          {"12a", false},         {"Mon", false},  {"1e5", false},
          {"12\t", false},  // only the blank is ignored
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(looksNumeric(c.cell), c.numeric);
  }
}

// Words are packed as long as they fit, and the blanks at a break are dropped. "<5>expand
// <6>cancel" is 9 + 2 + 9 = 20 columns, so it just fits in 20 and is split at 12. Line feeds
// already in the text stay breaks, and the indent after them is kept.
TEST(Text, WrapAtBlanks) {
  struct Case {
    const char* line;
    int columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"", 10, {""}},
      {"<5>expand  <6>cancel  <7>jump", 20, {"<5>expand  <6>cancel", "<7>jump"}},
      {"<5>expand  <6>cancel  <7>jump", 12, {"<5>expand", "<6>cancel", "<7>jump"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word wider than the line is cut
      {"ab cdefghij", 4, {"ab", "cdef", "ghij"}},
      {"table = x\n  rows =  3", 30, {"table = x", "  rows =  3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(wrapAtBlanks(c.line, c.columns), c.lines);
  }
  // Columns, not bytes: "\xC4\x8D" is one column of UTF-8.
  EXPECT_EQ(wrapAtBlanks("\xC4\x8D"
                         "a\xC5\xA1"
                         "a \xC4\x8D"
                         "aj",
                         6, 65001),
            (std::vector<std::string>{"\xC4\x8D"
                                      "a\xC5\xA1"
                                      "a",
                                      "\xC4\x8D"
                                      "aj"}));
}

}  // namespace
}  // namespace vorkal
