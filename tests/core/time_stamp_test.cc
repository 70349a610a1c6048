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

TEST(FreeTimeStamp, WaitsForASecondWhoseNamesAreFree) {
  const struct {
    const char* name;
    std::vector<std::string> existing;
    const char* stamp;
    int waits;
  } cases[] = {
      {"no file of the second",
       {"f_2024_03_15_09_05_06.csv", "g_2024_03_15_09_05_07.csv"},
       "2024_03_15_09_05_07",
       0},
      {"the table of the second", {"f_2024_03_15_09_05_07.csv"}, "2024_03_15_09_05_08", 1},
      {"only the page of the second", {"f_2024_03_15_09_05_07.htm"}, "2024_03_15_09_05_08", 1},
      {"two seconds taken, into the next minute",
       {"f_2024_03_15_09_05_59.csv", "f_2024_03_15_09_06_00.htm"},
       "2024_03_15_09_06_01",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScopedWorkDir dir;
    for (const auto& name : c.existing) testing::writeFile(name, "kept");
    testing::FixedClock clock(c.waits == 2 ? LocalTime{2024, 3, 15, 9, 5, 59}
                                           : LocalTime{2024, 3, 15, 9, 5, 7});
    EXPECT_EQ(FreeTimeStamp(clock, "f_", {".csv", ".htm"}), c.stamp);
    EXPECT_EQ(clock.waits(), c.waits);
    for (const auto& name : c.existing) EXPECT_EQ(testing::fileText(name), "kept");
  }
}

}  // namespace
}  // namespace vorkal
