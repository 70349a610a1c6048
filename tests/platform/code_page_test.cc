#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vorkal {
namespace {

TEST(CodePage, WhatCannotBeConvertedBecomesAQuestionMark) {
  const struct {
    const char* name;
    int from;
    int to;
    std::string text;
    std::string want;
    std::size_t unmappable;
  } cases[] = {
      {"byte undefined in the source", 1253, 65001, "x\xaay", "x?y", 1},
      {"letter held for a combining mark", 1258, 65001,
       "a\x81"
       "b",
       "a?b", 1},
      {"combining mark joins its letter", 1258, 65001, "a\xec", "\xc3\xa1", 0},
      {"letter the target lacks", 65001, 1250,
       "a\xd0\x96"
       "b",
       "a?b", 1},
      {"letter missing between code pages", 1252, 1250, "\xe9\xe8", "\xe9?", 1},
      {"broken utf-8 byte and a cut-off character", 65001, 1250,
       "a\xff"
       "b\xc3",
       "a?b?", 2},
      {"utf-8 to itself is checked", 65001, 65001,
       "a\xff"
       "b",
       "a?b", 1},
      {"gb18030 bad lead byte", 54936, 65001,
       "a\xff"
       "b",
       "a?b", 1},
      {"gb18030 cut off", 54936, 65001, "a\x81", "a?", 1},
      {"same single-byte code page", 1250, 1250, "\x81\xe8", "\x81\xe8", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto converted = convertText(c.text, c.from, c.to);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->text, c.want);
    EXPECT_EQ(converted->unmappable, c.unmappable);
  }
}

TEST(CodePage, OnlyTheKnownCodePages) {
  for (int codePage : {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 54936, 65001}) {
    SCOPED_TRACE(codePage);
    EXPECT_TRUE(isSupportedCodePage(codePage));
  }
  for (int codePage : {0, 437, 850, 1249, 1259, 936, 20127, -1250}) {
    SCOPED_TRACE(codePage);
    EXPECT_FALSE(isSupportedCodePage(codePage));
    EXPECT_FALSE(convertText("a", codePage, 65001).has_value());
    EXPECT_FALSE(convertText("a", 65001, codePage).has_value());
  }
}

TEST(CodePage, LongTextConvertsWhole) {
  std::string utf8;
  for (int i = 0; i < 10000; ++i) utf8 += "\xc5\x99";  // ř
  const auto encoded = convertText(utf8, 65001, 1250);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->text, std::string(10000, '\xf8'));
  const auto decoded = convertText(encoded->text, 1250, 65001);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->text, utf8);
}

}  // namespace
}  // namespace vorkal
