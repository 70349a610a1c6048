#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// Where one word stands in a line: bytes [begin, end).
struct WordSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

/// The words of a line of valid UTF-8 text. A word is a run of letters (of any script) and
/// decimal digits; combining marks continue a word (the vowel signs of many scripts are
/// marks) but never start one. Everything else separates words.
std::vector<WordSpan> splitWords(std::string_view validLine);

/// Chinese, Japanese and Korean text runs on without spaces: the pairs of neighbouring
/// letters of those scripts inside `word` of `validLine`, in order, so that a query finds
/// "日本語" inside "日本語のメモ" by its pairs standing one after another. None when the
/// word is itself one pair.
std::vector<WordSpan> characterPairs(std::string_view validLine, WordSpan word);

/// The words of a line that people write with punctuation inside and look for whole:
/// numbers with their separators ("2.0", "2024-03-15", "10:30", "v1.2.3", "-12,50", a sign
/// kept only where it stands as one) and e-mail addresses ("ana@example.com"). Each also
/// holds words of splitWords, which are indexed besides. A date that more digits follow
/// ("2022-10-18.18") is given by itself too.
std::vector<WordSpan> splitCompoundWords(std::string_view validLine);

}  // namespace vorkal::wordmill
