#include "grid/cell_fitting.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

TEST(CellFitting, FitsTextToWidth) {
  struct Case {
    const char* text;
    int width;
    bool rightAlign;
    const char* fitted;
  };
  const Case cases[] = {
      {"abcde", 5, false, "abcde"},   // exactly the width: whole
      {"abcdef", 5, false, "abcd-"},  // one longer: cut with a dash
      {"abcdef", 5, true, "abcd-"},   // alignment does not matter when cut
      {"abc", 5, false, "abc  "},    {"abc", 5, true, "  abc"}, {"", 3, false, "   "},
      {"ab", 1, false, "-"},         {"a", 1, false, "a"},      {"abc", 0, false, ""},
      {"abc", -4, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    EXPECT_EQ(fitText(c.text, c.width, c.rightAlign), c.fitted);
  }
}

TEST(CellFitting, CountsTerminalColumnsAndNeverCutsACharacter) {
  struct Case {
    const char* name;
    int codePage;
    const char* text;
    int width;
    bool rightAlign;
    const char* fitted;
  };
  const Case cases[] = {
      // "čaša" is 4 columns in 8 bytes of UTF-8.
      {"utf-8 letters fit by columns", 65001,
       "\xC4\x8D"
       "a\xC5\xA1"
       "a",
       6, false,
       "\xC4\x8D"
       "a\xC5\xA1"
       "a  "},
      {"utf-8 right-aligned", 65001,
       "\xC4\x8D"
       "1",
       4, true,
       "  \xC4\x8D"
       "1"},
      {"utf-8 cut after a whole letter", 65001,
       "\xC4\x8D"
       "a\xC5\xA1"
       "a",
       3, false,
       "\xC4\x8D"
       "a-"},
      // Two wide characters (4 columns): at width 4 both fit; at 3 the first and the dash.
      // With "x" after them, width 4 leaves the second straddling the dash: a blank stands
      // in its place.
      {"wide characters fit whole", 65001, "\xE6\xB1\x89\xE5\xAD\x97", 4, false,
       "\xE6\xB1\x89\xE5\xAD\x97"},
      {"wide letter and the dash", 65001, "\xE6\xB1\x89\xE5\xAD\x97", 3, false, "\xE6\xB1\x89-"},
      {"wide character before the dash", 65001, "\xE6\xB1\x89\xE5\xAD\x97x", 4, false,
       "\xE6\xB1\x89 -"},
      {"combining mark stays with its letter", 65001, "e\xCC\x81x", 2, false, "e\xCC\x81x"},
      {"stray utf-8 byte is one column", 65001,
       "\xFF"
       "ab",
       2, false, "\xFF-"},
      {"cut-off utf-8 character counts byte by byte", 65001, "a\xC4", 3, false, "a\xC4 "},
      // GB18030: two-byte characters are wide; a four-byte one may be narrow.
      {"gb18030 two-byte characters", 54936, "\xBA\xBA\xD7\xD6", 5, false, "\xBA\xBA\xD7\xD6 "},
      {"gb18030 never cuts a character", 54936,
       "\xBA\xBA\xD7\xD6"
       "x",
       4, false, "\xBA\xBA -"},
      {"gb18030 four-byte letter A with grave", 54936, "\x81\x30\x86\x38x", 2, false,
       "\x81\x30\x86\x38x"},
      // One byte is one column in the single-byte code pages, whatever it is.
      {"single-byte code page", 1250,
       "\xE8"
       "a\x9A"
       "a",
       3, false,
       "\xE8"
       "a-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fitText(c.text, c.width, c.rightAlign, c.codePage), c.fitted);
  }
}

TEST(CellFitting, AlignsCellsByContent) {
  EXPECT_EQ(fitCell("-12,50", 8), "  -12,50");
  EXPECT_EQ(fitCell("2024.01.05  ", 14), "  2024.01.05  ");
  EXPECT_EQ(fitCell("1/2", 5), "1/2  ");
  EXPECT_EQ(fitCell("  ", 4), "    ");
  EXPECT_EQ(fitCell("123456", 5), "1234-");
}

}  // namespace
}  // namespace vorkal
