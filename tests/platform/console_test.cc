/*
 * Checks how a console lays out text, by running a ScriptedConsole on fixed input and comparing
 * its transcript and column with literal expectations. The column is the state the tests share an
 * interest in: printing, reading a line and clearing the screen all change it, and the zone
 * advance depends on it. Columns count from 0 here, while the case names count from 1. Two free
 * functions, consoleDimension and printZoneGap, are called directly with no console.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scripted_console.h"

namespace vorkal {
namespace {

using testing::ScriptedConsole;

// A number that is not negative gets a blank where the minus would stand, and that blank counts:
// printing 7 leaves the column at 2.
TEST(Console, PrintsNumbersWithASignPlace) {
  const struct {
    long long value;
    const char* printed;
  } cases[] = {{7, " 7"}, {-3, "-3"}, {0, " 0"}, {1234567890123, " 1234567890123"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ScriptedConsole console("");
    console.printNumber(c.value);
    EXPECT_EQ(console.transcript(), c.printed);
    EXPECT_EQ(console.column(), static_cast<int>(std::string(c.printed).size()));
  }
}

TEST(Console, ZoneAdvancePadsToTheNextFourteenColumnZone) {
  const struct {
    const char* name;
    int columns;
    std::string before;
    std::string want;  // after the zone advance and an "x"
  } cases[] = {
      {"line start moves to column 15", 80, "", std::string(14, ' ') + "x"},
      {"short piece", 80, "abc", "abc" + std::string(11, ' ') + "x"},
      {"one blank is enough", 80, std::string(13, 'a'), std::string(13, 'a') + " x"},
      {"at a zone start: the next zone", 80, std::string(14, 'a'),
       std::string(14, 'a') + std::string(14, ' ') + "x"},
      {"third zone", 80, std::string(20, 'a'), std::string(20, 'a') + std::string(8, ' ') + "x"},
      {"zone at column 57 still fits", 80, std::string(50, 'a'),
       std::string(50, 'a') + std::string(6, ' ') + "x"},
      {"zone at column 71 is in the last 14", 80, std::string(60, 'a'),
       std::string(60, 'a') + "\nx"},
      {"narrow: column 15 fits", 42, "ab", "ab" + std::string(12, ' ') + "x"},
      {"narrow: column 29 is in the last 14", 42, std::string(20, 'a'),
       std::string(20, 'a') + "\nx"},
      {"after a line break", 80, "0123456789012345678\nab",
       "0123456789012345678\nab" + std::string(12, ' ') + "x"},
  };
  // Zones start at every 14th column. After "abc" the next start is 14, so 11 blanks follow. After
  // 60 letters it is 70, which as column 71 lies beyond 80 - 14 = 66, so a line break replaces the
  // blanks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole console("", {c.columns, 25});
    console.print(c.before);
    console.zoneAdvance();
    console.print("x");
    EXPECT_EQ(console.transcript(), c.want);
  }
}

TEST(Console, TracksTheColumnOfTheCurrentLine) {
  ScriptedConsole console("typed\n");
  console.print("ab\ncde");
  EXPECT_EQ(console.column(), 3);
  console.print("fg");
  EXPECT_EQ(console.column(), 5);
  console.printLine("h");
  EXPECT_EQ(console.column(), 0);
  console.print("prompt? ");
  EXPECT_EQ(console.readLine(), "typed");
  EXPECT_EQ(console.column(), 0);  // the typed line's Enter begins a new line
  console.print("abc");
  console.clearScreen();
  EXPECT_EQ(console.column(), 0);
  // Empty text must leave the column as it is.
  console.print("");
  EXPECT_EQ(console.column(), 0);
}

// Leading digits count and what follows them is dropped, so "120x" gives 120. Zero, a negative
// number and text without a number give no dimension, while a number too large for an int is still
// capped at the limit.
TEST(Console, DimensionOfASizeSetting) {
  const struct {
    const char* text;
    std::optional<int> dimension;
  } cases[] = {
      {"80", 80},          {"1", 1},           {" 132", 132},        {"120x", 120},
      {"1000", 1000},      {"1001", 1000},     {"2147483647", 1000}, {"99999999999", 1000},
      {"0", std::nullopt}, {"", std::nullopt}, {"-5", std::nullopt}, {"wide", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(consoleDimension(c.text, 1000), c.dimension) << c.text;
  }
  EXPECT_EQ(consoleDimension("500", 300), 300);
}

TEST(Console, PrintZoneGapOfALine) {
  struct Case {
    int length;
    int consoleColumns;
    std::string gap;
  };
  const Case cases[] = {
      {13, 80, " "},
      {14, 80, std::string(14, ' ')},  // at a zone start: the whole next zone
      {0, 80, std::string(14, ' ')},
      {17, 43, std::string(11, ' ')},  // the zone in column 29 starts within 43 - 14
      {17, 42, "\n"},                  // column 29 starts beyond 42 - 14
      {13, 27, "\n"},
  };
  for (const auto& c : cases) {
    // Length 17 puts the next zone at 28, hence 28 - 17 = 11 blanks when it fits. Length 13 needs
    // one blank on 80 columns but breaks the line on 27, since column 15 is beyond 27 - 14 = 13.
    SCOPED_TRACE(std::to_string(c.length) + " on " + std::to_string(c.consoleColumns));
    EXPECT_EQ(printZoneGap(c.length, c.consoleColumns), c.gap);
  }
}

}  // namespace
}  // namespace vorkal
