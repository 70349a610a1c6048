#include "platform/display_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/system_traits.h"

namespace vorkal {
namespace {

// Regression: U+202E in a cell reached the terminal and turned the rest of the line around.
// Every mark and control of writing direction is shown as one "?" of one column, in each
// code page that can hold it; the letters around it stay.
TEST(DisplayText, DirectionControlsAreShownAsQuestionMarks) {
  struct Case {
    const char* name;
    std::string utf8;     // the character in UTF-8
    std::string gb18030;  // the same character in GB18030
  };
  const Case cases[] = {
      {"left-to-right mark U+200E", "\xe2\x80\x8e", "\x81\x36\xa5\x30"},
      {"right-to-left mark U+200F", "\xe2\x80\x8f", "\x81\x36\xa5\x31"},
      {"left-to-right embedding U+202A", "\xe2\x80\xaa", "\x81\x36\xa6\x37"},
      {"right-to-left override U+202E", "\xe2\x80\xae", "\x81\x36\xa7\x31"},
      {"left-to-right isolate U+2066", "\xe2\x81\xa6", "\x81\x36\xac\x32"},
      {"pop directional isolate U+2069", "\xe2\x81\xa9", "\x81\x36\xac\x35"},
      {"C1 control U+0085", "\xc2\x85", "\x81\x30\x81\x35"},
  };
  const bool gb18030 = testing::systemConverts(kGb18030CodePageNumber);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string utf8 = "ab" + c.utf8 + "cd";
    std::string shown;
    appendShownUtf8(shown, utf8);
    EXPECT_EQ(shown, "ab?cd");
    EXPECT_EQ(shownInCodePage(utf8, kUtf8CodePageNumber), "ab?cd");
    EXPECT_EQ(displayColumns(utf8, kUtf8CodePageNumber), 5);
    if (!gb18030) continue;
    const std::string chinese = "ab" + c.gb18030 + "\xba\xba";  // U+6C49 takes two columns
    EXPECT_EQ(shownInCodePage(chinese, kGb18030CodePageNumber), "ab?\xba\xba");
    EXPECT_EQ(displayColumns(chinese, kGb18030CodePageNumber), 5);
  }
  // Characters next to them stay as they are: an arrow, a dash, Hebrew letters.
  for (const std::string text : {"\xe2\x80\x94\xe2\x86\x90", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"}) {
    std::string shown;
    appendShownUtf8(shown, text);
    EXPECT_EQ(shown, text);
    EXPECT_EQ(shownInCodePage(text, kUtf8CodePageNumber), text);
  }
}

}  // namespace
}  // namespace vorkal
