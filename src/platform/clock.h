#pragma once

#include <chrono>
#include <cstdint>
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

  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

/// The local date and time of a moment given in seconds since 1970 (UTC); nullopt when the
/// system cannot convert it.
std::optional<LocalTime> localTimeOf(std::time_t seconds);

/// The date and time in UTC of a moment given in seconds since 1970; nullopt when the
/// system cannot convert it.
std::optional<LocalTime> utcTimeOf(std::time_t seconds);

/// The system clock.
class Clock {
 public:
  virtual ~Clock() = default;
  /// The current local date and time.
  virtual LocalTime now() const = 0;
  /// The current date and time in UTC (same fields as now()). A clock without a time zone,
  /// such as a test's, tells now().
  virtual LocalTime utcNow() const { return now(); }
  /// Milliseconds on a clock that only moves forward, from an arbitrary start: for measuring
  /// how long work takes. A clock that does not move (the default) never lets work seem long.
  virtual std::int64_t steadyMilliseconds() const { return 0; }
};

/// The clock of the machine.
class SystemClock : public Clock {
 public:
  LocalTime now() const override;
  LocalTime utcNow() const override;
  std::int64_t steadyMilliseconds() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace vorkal
