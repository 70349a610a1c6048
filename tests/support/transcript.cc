/*
 * Turns printed console text into the views and checks that tests use. The public checks each work
 * out a success flag and pass it to result(), which builds the gtest message in one place and
 * shows the whole transcript through readable().
 */
#include "support/transcript.h"

namespace vorkal::testing {

std::vector<std::string> Transcript::lines() const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // For "a\nb" the loop adds "a" and moves start to 2, and the rest, "b", is added after it. A
  // text that ends in "\n" gets no empty last line.
  for (auto end = text_.find('\n'); end != std::string::npos; end = text_.find('\n', start)) {
    lines.push_back(text_.substr(start, end - start));
    start = end + 1;
  }
  if (start < text_.size()) lines.push_back(text_.substr(start));
  return lines;
}

std::string Transcript::lastScreen() const {
  const auto clear = text_.rfind(kClear);
  return clear == std::string::npos ? text_ : text_.substr(clear + kClear.size());
}

int Transcript::count(std::string_view part) const {
  int found = 0;
  // Moving on by one character counts overlaps: "aa" occurs twice in "aaa".
  for (auto at = text_.find(part); at != std::string::npos; at = text_.find(part, at + 1)) {
    ++found;
  }
  return found;
}

::testing::AssertionResult Transcript::contains(std::string_view part) const {
  return result(text_.find(part) != std::string::npos, "contain", part);
}

::testing::AssertionResult Transcript::startsWith(std::string_view part) const {
  return result(text_.starts_with(part), "start with", part);
}

::testing::AssertionResult Transcript::endsWith(std::string_view part) const {
  return result(text_.ends_with(part), "end with", part);
}

::testing::AssertionResult Transcript::containsInOrder(
    std::initializer_list<std::string_view> parts) const {
  std::size_t from = 0;
  for (const auto part : parts) {
    const auto at = text_.find(part, from);
    if (at == std::string::npos) return result(false, "contain, after the parts before it,", part);
    // Going past the match keeps one occurrence from serving two parts: "ab" followed by "b" fails
    // on the text "ab".
    from = at + part.size();
  }
  return result(true, "contain in order", "each part");
}

::testing::AssertionResult Transcript::result(bool success, std::string_view check,
                                              std::string_view part) const {
  auto result = success ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
  return result << "the transcript does " << (success ? "" : "not ") << check << " \""
                << readable(part) << "\"; it is:\n"
                << readable(text_);
}

std::string readable(std::string_view text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at).starts_with(Transcript::kClear)) {
      shown += "<clear>\n";
      // One less than the length, because the loop's own ++at steps over the last byte.
      at += Transcript::kClear.size() - 1;
    } else if (text[at] == '\x1b') {
      shown += "<esc>";
    } else {
      shown += text[at];
    }
  }
  return shown;
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Transcript.
void PrintTo(const Transcript& transcript, std::ostream* out) {
  *out << readable(transcript.text());
}

}  // namespace vorkal::testing
