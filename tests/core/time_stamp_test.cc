/*
 * Checks the time stamps that go into file names, with each expected text written out in full. The
 * clock is fixed at a chosen local time, so no result depends on when the tests run. The first
 * test pins the text form that the other two compare against, the second the step of one second,
 * and the third the search for a stamp whose file names are not taken yet.
 */
#include "core/time_stamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

TEST(TimeStamp, JoinsZeroPaddedDateAndTime) {
  const struct {
    LocalTime time;
    const char* stamp;
  } cases[] = {
      {{2024, 3, 15, 9, 5, 7}, "2024_03_15_09_05_07"},
      {{1999, 12, 31, 23, 59, 59}, "1999_12_31_23_59_59"},
      {{2030, 1, 1, 0, 0, 0}, "2030_01_01_00_00_00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(TimeStamp(testing::FixedClock(c.time)), c.stamp);
  }
}

// February tells leap years apart: one second after 23:59:59 on the 28th is the 29th in 2024 but
// March 1 in 2023.
TEST(SecondAfter, CarriesIntoTheNextMinuteHourDayMonthAndYear) {
  const struct {
    LocalTime time;
    const char* after;
  } cases[] = {
      {{2024, 3, 15, 9, 5, 7}, "2024_03_15_09_05_08"},
      {{2024, 3, 15, 9, 59, 59}, "2024_03_15_10_00_00"},
      {{2024, 2, 28, 23, 59, 59}, "2024_02_29_00_00_00"},
      {{2023, 2, 28, 23, 59, 59}, "2023_03_01_00_00_00"},
      {{2024, 4, 30, 23, 59, 59}, "2024_05_01_00_00_00"},
      {{2024, 12, 31, 23, 59, 59}, "2025_01_01_00_00_00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    EXPECT_EQ(TimeStamp(secondAfter(c.time)), c.after);
  }
}

// A change in the same second as the one before takes the next free second at once, so that
// no file is replaced and changes in a row wait for no clock.
TEST(FreeTimeStamp, TakesTheFirstSecondWhoseNamesAreFree) {
  const struct {
    const char* name;
    // A file blocks a second only when prefix, stamp and one of the extensions all match:
    // g_2024_03_15_09_05_07.csv leaves 09_05_07 free for "f_". In the last case the .csv takes
    // 09_05_59 and the .htm takes 09_06_00, which leaves 09_06_01.
    std::vector<std::string> existing;
    LocalTime now;
    const char* stamp;
  } cases[] = {
      {"no file of the second",
       {"f_2024_03_15_09_05_06.csv", "g_2024_03_15_09_05_07.csv"},
       {2024, 3, 15, 9, 5, 7},
       "2024_03_15_09_05_07"},
      {"the table of the second",
       {"f_2024_03_15_09_05_07.csv"},
       {2024, 3, 15, 9, 5, 7},
       "2024_03_15_09_05_08"},
      {"only the page of the second",
       {"f_2024_03_15_09_05_07.htm"},
       {2024, 3, 15, 9, 5, 7},
       "2024_03_15_09_05_08"},
      {"two seconds taken, into the next minute",
       {"f_2024_03_15_09_05_59.csv", "f_2024_03_15_09_06_00.htm"},
       {2024, 3, 15, 9, 5, 59},
       "2024_03_15_09_06_01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScopedWorkDir dir;
    for (const auto& name : c.existing) testing::writeFile(name, "kept");
    const testing::FixedClock clock(c.now);
    EXPECT_EQ(FreeTimeStamp(clock, "f_", {".csv", ".htm"}), c.stamp);
    // Finding a stamp must leave the files already there untouched.
    for (const auto& name : c.existing) EXPECT_EQ(testing::fileText(name), "kept");
  }
}

}  // namespace
}  // namespace vorkal
