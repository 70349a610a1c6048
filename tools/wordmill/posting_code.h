#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// The search box's postings as text a script string can hold without escapes: each
/// number in base 32, most significant digit first, the last digit from
/// "0123456789abcdefghijklmnopqrstuv" and those before it from
/// "ABCDEFGHIJKLMNOPQRSTUVWXYZwxyz_$". Numbers below 32 take one character, below 1024
/// two.
void appendCodedNumber(std::string& out, std::uint32_t value);

/// The numbers of coded text, or nullopt when it holds another character or ends inside a
/// number.
std::optional<std::vector<std::uint32_t>> decodedNumbers(std::string_view text);

/// One page of a word's postings: the page's number, its rank for the word and the word's
/// places in the page's run of words.
struct CodedPosting {
  std::uint32_t page = 0;
  std::uint32_t score = 0;
  std::vector<std::uint32_t> places;
};

/// Appends a posting after `previousPage` (the page of the posting before, 0 for the
/// first): the step to its page `page`, its score, the number of its places and their steps.
/// Postings go in page order.
void appendCodedPosting(std::string& out, std::uint32_t previousPage, std::uint32_t page,
                        std::uint32_t score, const std::vector<std::uint32_t>& places);

/// The postings of coded text, or nullopt when it is cut short.
std::optional<std::vector<CodedPosting>> decodedPostings(std::string_view text);

}  // namespace vorkal::wordmill
