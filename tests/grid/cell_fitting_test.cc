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

TEST(CellFitting, AlignsCellsByContent) {
  EXPECT_EQ(fitCell("-12,50", 8), "  -12,50");
  EXPECT_EQ(fitCell("2024.01.05  ", 14), "  2024.01.05  ");
  EXPECT_EQ(fitCell("1/2", 5), "1/2  ");
  EXPECT_EQ(fitCell("  ", 4), "    ");
  EXPECT_EQ(fitCell("123456", 5), "1234-");
}

}  // namespace
}  // namespace vorkal
