#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal::testing {

/// What a console printed, read the way tests check it. A clear screen shows in it as
/// "\x1b[2J\x1b[H". The checks that return an AssertionResult print the transcript when
/// they fail, so `EXPECT_TRUE(transcript.contains("..."))` shows what was printed instead.
class Transcript {
 public:
  static constexpr std::string_view kClear = "\x1b[2J\x1b[H";

  explicit Transcript(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  /// The printed lines, split at "\n"; text after the last "\n" is a line too.
  std::vector<std::string> lines() const;
  /// What was printed since the last clear screen; everything when there was none.
  std::string lastScreen() const;
  /// How often `part` occurs, overlapping occurrences included.
  int count(std::string_view part) const;
  /// The number of clear screens.
  int clearScreens() const { return count(kClear); }

  ::testing::AssertionResult contains(std::string_view part) const;
  ::testing::AssertionResult startsWith(std::string_view part) const;
  ::testing::AssertionResult endsWith(std::string_view part) const;
  /// True when the parts occur one after another, each after the end of the one before.
  ::testing::AssertionResult containsInOrder(std::initializer_list<std::string_view> parts) const;

 private:
  ::testing::AssertionResult result(bool success, std::string_view check,
                                    std::string_view part) const;

  std::string text_;
};

/// `text` for a failure message: a clear screen as "<clear>" and a line end, any other
/// Escape as "<esc>", so that the message does not act on the terminal that shows it.
std::string readable(std::string_view text);

/// Shows the transcript in gtest's messages.
void PrintTo(const Transcript& transcript, std::ostream* out);

}  // namespace vorkal::testing
