/*
 * Builds file names from the local time and finds ones not yet taken. FreeTimeStamp starts at the
 * clock's present second and moves on with secondAfter until no file has the stamp with one of the
 * endings. Nothing is reserved: a caller must create its file before it asks for another stamp, or
 * it can get the same one again.
 */
#include "core/time_stamp.h"

#include <algorithm>
#include <cstdio>

#include "core/dates.h"
#include "platform/files.h"

namespace vorkal {

std::string TimeStamp(const Clock& clock) {
  return TimeStamp(clock.now());
}

std::string TimeStamp(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d_%02d_%02d_%02d_%02d_%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

LocalTime secondAfter(LocalTime t) {
  if (++t.second < 60) return t;
  t.second = 0;
  if (++t.minute < 60) return t;
  t.minute = 0;
  if (++t.hour < 24) return t;
  t.hour = 0;
  // The month has not moved yet, so its own length decides: 2024_02_28_23_59_59 is followed by
  // 2024_02_29_00_00_00, but in 2023 by the first of March.
  if (++t.day <= monthLength(t.year, t.month)) return t;
  t.day = 1;
  if (++t.month <= 12) return t;
  t.month = 1;
  ++t.year;
  return t;
}

std::string archiveFileName(const std::string& stamp) {
  return std::string(kArchivePrefix) + stamp + ".csv";
}

std::string FreeTimeStamp(const Clock& clock, std::string_view prefix,
                          std::initializer_list<std::string_view> endings) {
  for (LocalTime time = clock.now();; time = secondAfter(time)) {
    std::string stamp = TimeStamp(time);
    const std::string start = std::string(prefix) + stamp;
    if (std::none_of(endings.begin(), endings.end(), [&start](std::string_view ending) {
          return fileExists(start + std::string(ending));
        })) {
      return stamp;
    }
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
