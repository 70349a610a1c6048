/*
 * Checks a progress line with a clock set by hand and a console that brackets whatever is shown in
 * place. The time is set before the updates it applies to, so the transcript tells which of them
 * were shown. The line waits for half a second of work, spaces its changes, and wipes itself at
 * finish() or when it goes out of scope.
 */
#include "ui/progress_line.h"

#include <gtest/gtest.h>

#include "support/scripted_console.h"

namespace vorkal {
namespace {

// A clock whose milliseconds the test sets.
class SteppedClock : public Clock {
 public:
  LocalTime now() const override { return {}; }
  std::int64_t steadyMilliseconds() const override { return milliseconds; }
  // Starts well above zero so that elapsed time has to be counted from the start of the work:
  // counted from zero, the half second would be over at the first update.
  std::int64_t milliseconds = 10000;
};

// A console a person watches; what is shown in place goes into the transcript between
// "[" and "]".
class WatchedConsole : public testing::ScriptedConsole {
 public:
  explicit WatchedConsole(bool watched = true) : ScriptedConsole(""), watched_(watched) {}
  bool isWatched() const override { return watched_; }
  void showInPlace(std::string_view text) override {
    writeBytes("[");
    writeBytes(text);
    writeBytes("]");
  }

 private:
  bool watched_;
};

// What erases a shown line of `length` characters.
std::string erased(std::size_t length) {
  return "[" + std::string(length, ' ') + "\r]";
}

TEST(ProgressLine, ShowsLongWorkOnlyAndErasesItself) {
  struct Step {
    std::int64_t atMs;  // since the work began
    std::int64_t done;
  };
  // Changes are shown 250 ms apart or more: after 600, the update at 849 is skipped and 850 is
  // shown; 1000 is too soon again, 1100 is not.
  const struct {
    const char* what;
    bool watched;
    std::vector<Step> steps;
    std::string shown;
  } cases[] = {
      {"nothing before half a second", true, {{0, 1}, {499, 2}}, ""},
      {"shown after half a second, erased at the end",
       true,
       {{100, 1}, {500, 20}},
       "[loading 20/100 rows]" + erased(19)},
      {"changes come a few times a second",
       true,
       {{600, 30}, {700, 40}, {849, 45}, {850, 50}, {1000, 55}, {1100, 60}},
       "[loading 30/100 rows][loading 50/100 rows][loading 60/100 rows]" + erased(19)},
      {"a shorter text covers the longer one",
       true,
       {{600, 100}, {900, 5}},
       "[loading 100/100 rows][loading 5/100 rows  ]" + erased(20)},
      {"a script never sees it", false, {{600, 30}, {5000, 90}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SteppedClock clock;
    WatchedConsole console(c.watched);
    const std::int64_t began = clock.milliseconds;
    {
      ProgressLine progress(console, clock, "loading", "rows", 1);
      for (const auto& step : c.steps) {
        clock.milliseconds = began + step.atMs;
        progress.update(step.done, 100);
      }
    }
    EXPECT_EQ(console.transcript(), c.shown);
  }
}

TEST(ProgressLine, TheClockIsReadEveryFewUpdatesAndAHalfLineIsKept) {
  SteppedClock clock;
  WatchedConsole console;
  console.print("saving:");
  ProgressLine progress(console, clock, "saving", "rows", 3);
  clock.milliseconds += 1000;
  // With an interval of 3 the first two updates show nothing, although a second has passed. A
  // total of 0 is left out of the text: "saving 3 rows".
  progress.update(1, 0);
  progress.update(2, 0);
  EXPECT_EQ(console.transcript(), "saving:");
  progress.update(3, 0);
  // A line break goes out first, so that the text shown in place does not overwrite "saving:".
  EXPECT_EQ(console.transcript(), "saving:\n[saving 3 rows]");
  progress.finish();
  progress.update(9, 0);
  progress.update(9, 0);
  progress.update(9, 0);
  EXPECT_EQ(console.transcript(), "saving:\n[saving 3 rows]" + erased(13));
}

}  // namespace
}  // namespace vorkal
