#include "core/time_stamp.h"

#include <cstdio>

namespace vorkal {

std::string TimeStamp(const Clock& clock) {
  const LocalTime t = clock.now();
  char text[64];
  std::snprintf(text, sizeof text, "%04d_%02d_%02d_%02d_%02d_%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::string archiveFileName(const std::string& stamp) {
  return "f_" + stamp + ".csv";
}

}  // namespace vorkal
