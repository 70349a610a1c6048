#include "core/time_stamp.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"

namespace vorkal {

std::string TimeStamp(const Clock& clock) {
  const LocalTime t = clock.now();
  char text[64];
  std::snprintf(text, sizeof text, "%04d_%02d_%02d_%02d_%02d_%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::string archiveFileName(const std::string& stamp) {
  return std::string(kArchivePrefix) + stamp + ".csv";
}

std::string FreeTimeStamp(const Clock& clock, std::string_view prefix,
                          std::initializer_list<std::string_view> endings) {
  for (;;) {
    std::string stamp = TimeStamp(clock);
    const std::string start = std::string(prefix) + stamp;
    if (std::none_of(endings.begin(), endings.end(), [&start](std::string_view ending) {
          return fileExists(start + std::string(ending));
        })) {
      return stamp;
    }
    clock.waitForNextSecond();
  }
}

std::string freeArchiveStamp(const Clock& clock, bool withPage) {
  return withPage ? FreeTimeStamp(clock, kArchivePrefix, {".csv", ".htm", ".ics"})
                  : FreeTimeStamp(clock, kArchivePrefix, {".csv"});
}

std::string freeArchiveName(const Clock& clock) {
  return archiveFileName(freeArchiveStamp(clock, false));
}

}  // namespace vorkal
