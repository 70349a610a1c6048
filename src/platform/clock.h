#pragma once

#include <ctime>
#include <optional>

namespace vorkal {

/// A local date and time.
struct LocalTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

/// The local date and time of a moment given in seconds since 1970 (UTC); nullopt when the
/// system cannot convert it.
std::optional<LocalTime> localTimeOf(std::time_t seconds);

/// The system clock.
class Clock {
 public:
  virtual ~Clock() = default;
  /// The current local date and time.
  virtual LocalTime now() const = 0;
};

/// The clock of the machine.
class SystemClock : public Clock {
 public:
  LocalTime now() const override;
};

}  // namespace vorkal
