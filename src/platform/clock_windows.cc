/*
 * Breaks times into local or UTC calendar fields with the Windows runtime's checked functions,
 * which return nonzero on failure.
 */
#include <ctime>

#include "platform/clock.h"

namespace vorkal {

std::optional<LocalTime> localTimeOf(std::time_t seconds) {
  std::tm local{};
  if (::localtime_s(&local, &seconds) != 0) return std::nullopt;
  // A tm_year of 124 and tm_mon of 0 give January 2024.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<LocalTime> utcTimeOf(std::time_t seconds) {
  std::tm utc{};
  if (::gmtime_s(&utc, &seconds) != 0) return std::nullopt;
  return LocalTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                   utc.tm_hour,        utc.tm_min,     utc.tm_sec};
}

LocalTime SystemClock::now() const {
  // If the conversion fails, the caller gets LocalTime's defaults, 2000-01-01 00:00:00.
  return localTimeOf(std::time(nullptr)).value_or(LocalTime{});
}

LocalTime SystemClock::utcNow() const {
  return utcTimeOf(std::time(nullptr)).value_or(LocalTime{});
}

}  // namespace vorkal
