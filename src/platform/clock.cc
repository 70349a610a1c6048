/*
 * Reads the system time and breaks it into local calendar fields with localtime_r.
 */
#include "platform/clock.h"

#include <ctime>

namespace vorkal {

LocalTime SystemClock::now() const {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900, tm_mon from 0.
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace vorkal
