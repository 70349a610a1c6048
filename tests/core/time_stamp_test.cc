#include "core/time_stamp.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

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

}  // namespace
}  // namespace vorkal
