/*
 * Checks text conversion between code pages: the resulting bytes, the count of characters replaced
 * by a question mark, and the lists of characters that a code page lacks. Whole texts go through
 * convertText, whose results then serve as the reference for a CodePageConverter fed in two
 * pieces. The single-byte code pages are compared with the system's own converter instead.
 * Expected texts are written as bytes, so the results do not depend on the encoding of the source.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/code_page_system.h"
#include "support/system_traits.h"

namespace vorkal {
namespace {

TEST(CodePage, WhatCannotBeConvertedBecomesAQuestionMark) {
  // Some literals are split after an escape because a hex escape takes in every hex digit that
  // follows: "\x81b" would be one escape, not a byte and a letter. The last case passes 0x81
  // through uncounted, as text that stays in one single-byte code page is not checked, while UTF-8
  // to itself is.
  const struct {
    const char* name;
    int from;
    int to;
    std::string text;
    std::string want;
    // Counts question marks put in, not bytes lost: the two-byte letter \xd0\x96 counts once.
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
    // Even plain ASCII is refused, whichever side the unknown code page is on, and no value comes
    // back rather than an empty text.
    EXPECT_FALSE(convertText("a", codePage, 65001).has_value());
    EXPECT_FALSE(convertText("a", 65001, codePage).has_value());
  }
}

TEST(CodePage, LongTextConvertsWhole) {
  std::string utf8;
  // Two bytes in UTF-8 and one in 1250, so 20000 bytes shrink to 10000 and double again on the way
  // back.
  for (int i = 0; i < 10000; ++i) utf8 += "\xc5\x99";  // ř
  const auto encoded = convertText(utf8, 65001, 1250);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->text, std::string(10000, '\xf8'));
  const auto decoded = convertText(encoded->text, 1250, 65001);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->text, utf8);
}

// Converts `text` in two pieces cut at `cut`, carrying unused bytes over as a reader of a
// file does.
Converted convertInPieces(CodePageConverter& converter, std::string_view text, std::size_t cut) {
  Converted result;
  // The false says that more text follows, so an incomplete character at the cut is not yet an
  // error. With "a\xc5\x99" cut at 2, a converter that reports one byte used is given \xc5 again
  // together with \x99.
  const std::size_t used = converter.convert(text.substr(0, cut), false, result.text);
  // The true ends the text: what is still incomplete now has to come out as a question mark.
  converter.convert(text.substr(used), true, result.text);
  result.unmappable = converter.unmappable();
  return result;
}

TEST(CodePage, PiecesConvertAsTheWholeText) {
  // The UTF-8 and GB18030 texts end in a character cut short, so they also test what the last
  // piece does with bytes that nothing completes.
  const struct {
    const char* name;
    int from;
    int to;
    std::string text;
  } cases[] = {
      {"utf-8 letters, a broken byte and a surrogate", 65001, 1250,
       "a\xc5\x99\xe2\x82\xac\xff\xed\xa0\x80\xd0\x96z\xc3"},
      {"utf-8 of four bytes", 65001, 54936, "\xf0\x9f\x98\x80x\xf0\x9f"},
      {"gb18030 of two and four bytes", 54936, 65001, "\xb0\xa1\x81\x30\x81\x30\xff\x81"},
      {"letter held for a combining mark", 1258, 65001,
       "a\xec"
       "b\x81"
       "c"},
      {"single bytes", 1251, 65001, "\xc0\xe0\x98z"},
  };
  for (const auto& c : cases) {
    const auto whole = convertText(c.text, c.from, c.to);
    ASSERT_TRUE(whole.has_value());
    // Both ends are included, so the first or the last piece may be empty.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
      auto converter = CodePageConverter::open(c.from, c.to);
      ASSERT_NE(converter, nullptr);
      const Converted pieces = convertInPieces(*converter, c.text, cut);
      EXPECT_EQ(pieces.text, whole->text);
      EXPECT_EQ(pieces.unmappable, whole->unmappable);
    }
  }
}

TEST(CodePage, EverySingleByteCodePageConvertsAsTheSystemConvertsIt) {
  // Every byte before every byte: a letter that would take the mark after it shows.
  std::string text;
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      text += static_cast<char>(first);
      text += static_cast<char>(second);
    }
  }
  for (int codePage = 1250; codePage <= 1258; ++codePage) {
    SCOPED_TRACE(codePage);
    auto system = openSystemConverter(codePage, 65001);
    ASSERT_NE(system, nullptr);
    Converted want;
    system->convert(text, true, want.text);
    auto converter = CodePageConverter::open(codePage, 65001);
    ASSERT_NE(converter, nullptr);
    // The text has 131072 bytes and is cut at 65537. The odd offset falls inside a pair, between a
    // first byte and the one after it.
    const Converted got = convertInPieces(*converter, text, text.size() / 2 + 1);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.unmappable, system->unmappable());
  }
}

TEST(CodePage, NamesTheCharactersACodePageLacksOnceEach) {
  const struct {
    const char* text;
    int codePage;
    // In order of first appearance: \xC5\x9D occurs twice in the second text but is listed once.
    // Stray bytes are not characters and so are not listed, and an unknown code page gives an
    // empty list.
    std::vector<std::string> missing;
  } cases[] = {
      {"plain \xC4\x8D\xE2\x82\xAC", 1250, {}},
      {"\xC5\x9D a \xE4\xB8\xAD \xC5\x9D", 1250, {"\xC5\x9D", "\xE4\xB8\xAD"}},
      {"\xC4\x8D", 1252, {"\xC4\x8D"}},
      {"stray \xC5 and \xFF bytes", 1250, {}},
      {"\xE4\xB8\xAD", 9999, {}},  // an unknown code page
      // UTF-8 has every character; an overlong form is no character it lacks.
      {"\xC0\xAF \xED\xA0\x80 \xF8\x88\x80\x80", 65001, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(charactersMissingFrom(c.text, c.codePage), c.missing);
  }
  if (testing::systemConverts(54936)) {  // GB18030 holds every character
    EXPECT_TRUE(charactersMissingFrom("\xE4\xB8\xAD \xF0\x9F\x98\x80", 54936).empty());
  }
}

TEST(CodePage, TypedTextInACodePageNamesTheCharactersItLacks) {
  // Each lacking character leaves one question mark in the text and one entry in the list. Code
  // page 0, which convertText refuses, leaves the typed text as it is here.
  const struct {
    std::string typed;
    int codePage;
    std::string text;
    std::vector<std::string> lacking;
  } cases[] = {
      {"\xC4\x8D"
       "aj\tx",
       1250,
       "\xE8"
       "aj\tx",
       {}},
      {"a\xE4\xB8\xAD", 1250, "a?", {"\xE4\xB8\xAD"}},
      {"\xC3\x98re \xC5\x9D \xC4\x81", 1250, "?re ? ?", {"\xC3\x98", "\xC5\x9D", "\xC4\x81"}},
      {"a\xE4\xB8\xAD", 65001, "a\xE4\xB8\xAD", {}},
      {"a\xE4\xB8\xAD", 0, "a\xE4\xB8\xAD", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const TypedText typed = typedInCodePage(c.typed, c.codePage);
    EXPECT_EQ(typed.text, c.text);
    EXPECT_EQ(typed.lacking, c.lacking);
  }
}

}  // namespace
}  // namespace vorkal
