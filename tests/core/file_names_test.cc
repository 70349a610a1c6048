#include "core/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "support/system_traits.h"

namespace vorkal {
namespace {

// "čaša" and "čaj" in UTF-8, the text of file names.
const std::string kCasa = "\xC4\x8D\x61\xC5\xA1\x61";
const std::string kCaj = "\xC4\x8D\x61j";

TEST(FileNames, TypedNamesBecomeUtf8FromTheCodePage) {
  const struct {
    std::string typed;
    int codePage;
    std::string name;
  } cases[] = {
      // The bytes that a Linux build wrote as the name itself: "bilje\x9Ake".
      {"bilje\x9Ake", 1250, "bilje\xC5\xA1ke"},
      {"\xE8\x61j", 1250, kCaj},
      {"\xE4pfel", 1252, "\xC3\xA4pfel"},
      {"\xE4\xEE\xEC", 1251, "\xD0\xB4\xD0\xBE\xD0\xBC"},  // дом
      {"plan 2024", 1250, "plan 2024"},
      // Before a code page is chosen, and in UTF-8, the typed text is the name.
      {"\xE8\x61j", 0, "\xE8\x61j"},
      {kCaj, 65001, kCaj},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + " in " + std::to_string(c.codePage));
    EXPECT_EQ(fileNameOfTyped(c.typed, c.codePage), c.name);
  }
}

TEST(FileNames, ListedNamesAreShownInTheCodePageWithQuestionMarksForTheRest) {
  const struct {
    std::string name;
    int codePage;
    std::string shown;
  } cases[] = {
      {kCasa + ".csv", 1250, "\xE8\x61\x9A\x61.csv"},
      // Code page 1252 has "š" but not "č".
      {kCasa + ".csv", 1252, "?a\x9A\x61.csv"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.csv", 1250, "??.csv"},  // 日本
      {"\xC3\xA4pfel.csv", 1252, "\xE4pfel.csv"},
      // A name in another code page's bytes (Linux takes any bytes) is no UTF-8.
      {"bilje\x9Ake.csv", 1250, "bilje?ke.csv"},
      {"bilje\x9Ake.csv", 0, "bilje?ke.csv"},
      {"bilje\x9Ake.csv", 65001, "bilje?ke.csv"},
      // Escape sequences in a name never reach the terminal.
      {"a\x1B]0;title\x07\x62", 1250, "a?]0;title?b"},
      {kCasa, 0, kCasa},
      {kCasa, 65001, kCasa},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " in " + std::to_string(c.codePage));
    EXPECT_EQ(shownFileName(c.name, c.codePage), c.shown);
  }
}

TEST(FileNames, ANameTypedInACodePageIsShownAsTyped) {
  // The letters of each code page that the others lack: what the user typed comes back.
  const struct {
    int codePage;
    std::string typed;
  } cases[] = {
      {1250, "\xE8\x9A\x9E\xF0\xE6"},  // čšžđć
      {1251, "\xE4\xEE\xEC"},         {1252, "\xE4\xF6\xFC\xDF"}, {1253, "\xE1\xE2\xE3"},
      {1254, "\xF0\xFE\xFD"},         {1257, "\xE0\xE8\xEB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    const std::string name = fileNameOfTyped(c.typed, c.codePage);
    EXPECT_NE(name, c.typed);
    EXPECT_EQ(shownFileName(name, c.codePage), c.typed);
  }
}

TEST(FileNames, Gb18030NamesAreShownWhole) {
  if (!testing::systemConverts(54936)) GTEST_SKIP() << "the system does not convert GB18030";
  const std::string han = "\xE6\xB1\x89";  // 汉, 0xBA 0xBA in GB18030
  EXPECT_EQ(shownFileName(han + ".csv", 54936), "\xBA\xBA.csv");
  EXPECT_EQ(fileNameOfTyped("\xBA\xBA", 54936), han);
}

}  // namespace
}  // namespace vorkal
