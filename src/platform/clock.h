#pragma once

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
