#pragma once

#include <cstdint>
#include <string>

#include "core/progress.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace vorkal {

/// A one-line indicator of long work, as "loading 420000/1000000 rows": shown when the work
/// has run longer than kDelayMs, changed in place at most every kIntervalMs, and erased when
/// the work is done, so that the next screen starts on a clean line. Only a watched console
/// (Console::isWatched) sees it: a script's transcript never holds it.
///
/// The clock is read only every `updatesPerClockRead` calls of update().
class ProgressLine final : public Progress {
 public:
  static constexpr std::int64_t kDelayMs = 500;
  static constexpr std::int64_t kIntervalMs = 250;

  /// `what` names the work ("loading"), `unit` what is counted ("rows").
  ProgressLine(Console& console, const Clock& clock, std::string what, std::string unit,
               int updatesPerClockRead = 1024);
  ~ProgressLine() { finish(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  /// Erases the line if it was shown; later updates show nothing.
  void finish();

 private:
  void report(std::int64_t done, std::int64_t total) override;

  Console& console_;
  const Clock& clock_;
  std::string what_;
  std::string unit_;
  std::int64_t started_;
  std::int64_t shownAt_ = 0;
  std::size_t shownLength_ = 0;  ///< characters on the line; 0 while nothing is shown
};

/// The text of the indicator: "loading 420000/1000000 rows", or "loading 420000 rows" when
/// the total is not known.
std::string progressText(const std::string& what, std::int64_t done, std::int64_t total,
                         const std::string& unit);

}  // namespace vorkal
