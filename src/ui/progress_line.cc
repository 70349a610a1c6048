/*
 * Shows the progress of long work on one console line, rewritten in place and blanked at the end.
 * report() drops updates that come too early or too soon after the last one; shownLength_ tells it
 * and finish() whether a line stands there and how much to cover.
 */
#include "ui/progress_line.h"

#include <algorithm>

namespace vorkal {

std::string progressText(const std::string& what, std::int64_t done, std::int64_t total,
                         const std::string& unit) {
  std::string text = what;
  text.push_back(' ');
  text.append(std::to_string(done));
  if (total > 0) {
    text.push_back('/');
    text.append(std::to_string(total));
  }
  text.push_back(' ');
  text.append(unit);
  return text;
}

ProgressLine::ProgressLine(Console& console, const Clock& clock, std::string what, std::string unit,
                           int updatesPerClockRead)
    : Progress(console.isWatched(), updatesPerClockRead),
      console_(console),
      clock_(clock),
      what_(std::move(what)),
      unit_(std::move(unit)),
      started_(active() ? clock.steadyMilliseconds() : 0) {}

void ProgressLine::report(std::int64_t done, std::int64_t total) {
  const std::int64_t now = clock_.steadyMilliseconds();
  // Work started at 1000 ms shows nothing before 1500; a line shown at 1500 next changes at 1750
  // or later.
  if (now - started_ < kDelayMs) return;
  if (shownLength_ > 0 && now - shownAt_ < kIntervalMs) return;
  // The line is the indicator's own: a half-printed line above it stays as it was.
  if (shownLength_ == 0 && console_.column() != 0) console_.printLine();
  std::string text = progressText(what_, done, total, unit_);
  // A shorter text covers the rest of the longer one before it.
  const std::size_t length = text.size();
  // After a 20-character text, one of 18 gets two blanks, so no old characters remain.
  if (length < shownLength_) text.append(shownLength_ - length, ' ');
  console_.showInPlace(text);
  shownLength_ = std::max(shownLength_, length);
  shownAt_ = now;
}

// May run twice, by hand and from the destructor: the zeroed length keeps the second call from
// printing.
void ProgressLine::finish() {
  if (shownLength_ > 0) console_.showInPlace(std::string(shownLength_, ' ') + "\r");
  shownLength_ = 0;
  stop();
}

}  // namespace vorkal
