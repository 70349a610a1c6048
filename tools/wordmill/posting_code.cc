/*
 * Turns postings into compact text and back. Writing goes through appendCodedPosting, which
 * replaces pages and places with steps from the one before and hands each number to
 * appendCodedNumber; reading goes the other way, decodedNumbers first splitting the text into
 * numbers and decodedPostings then summing the steps. No separators are written, so the order page
 * step, score, count, place steps is the whole format. The search script's hitsOf decodes the same
 * text, so a change of order or alphabet has to be made there too.
 */
#include "wordmill/posting_code.h"

namespace vorkal::wordmill {

namespace {

// The two alphabets share no character, so a digit from this one both ends a number and marks
// where the next begins.
constexpr std::string_view kLastDigits = "0123456789abcdefghijklmnopqrstuv";
constexpr std::string_view kLeadingDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZwxyz_$";

}  // namespace

// Digits are found from the lowest up and then written in reverse. For 1000, 1000 & 31 is 8,
// giving "8", and the 31 left over gives "$", so "$8" is written. Zero still writes its last
// digit, "0".
void appendCodedNumber(std::string& out, std::uint32_t value) {
  // A 32-bit value needs at most seven digits: five bits in the last and 27 more in six leading
  // ones.
  char digits[8];
  int length = 0;
  digits[length++] = kLastDigits[value & 31];
  for (value >>= 5; value > 0; value >>= 5) digits[length++] = kLeadingDigits[value & 31];
  while (length > 0) out.push_back(digits[--length]);
}

std::optional<std::vector<std::uint32_t>> decodedNumbers(std::string_view text) {
  std::vector<std::uint32_t> numbers;
  std::uint64_t value = 0;
  bool inside = false;
  for (const char c : text) {
    if (const auto last = kLastDigits.find(c); last != std::string_view::npos) {
      numbers.push_back(static_cast<std::uint32_t>(value * 32 + last));
      value = 0;
      inside = false;
    } else if (const auto leading = kLeadingDigits.find(c); leading != std::string_view::npos) {
      value = value * 32 + leading;
      inside = true;
      if (value > UINT32_MAX) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // A leading digit was read with no last digit after it, as in "1D". Empty text never sets the
  // flag and gives an empty list, not nullopt.
  if (inside) return std::nullopt;
  return numbers;
}

// Both pages and places must ascend, or a step wraps to a huge number and takes seven characters.
// After page 3, page 5 with score 40 and places 4 and 9 becomes the numbers 2, 40, 2, 4, 5 and the
// text "2B8245".
void appendCodedPosting(std::string& out, std::uint32_t previousPage, std::uint32_t page,
                        std::uint32_t score, const std::vector<std::uint32_t>& places) {
  appendCodedNumber(out, page - previousPage);
  appendCodedNumber(out, score);
  appendCodedNumber(out, static_cast<std::uint32_t>(places.size()));
  std::uint32_t before = 0;
  for (const std::uint32_t place : places) {
    appendCodedNumber(out, place - before);
    before = place;
  }
}

std::optional<std::vector<CodedPosting>> decodedPostings(std::string_view text) {
  const auto numbers = decodedNumbers(text);
  if (!numbers) return std::nullopt;
  std::vector<CodedPosting> postings;
  std::uint32_t page = 0;
  for (std::size_t at = 0; at < numbers->size();) {
    if (at + 3 > numbers->size()) return std::nullopt;
    CodedPosting posting;
    page += (*numbers)[at];
    posting.page = page;
    posting.score = (*numbers)[at + 1];
    const std::uint32_t count = (*numbers)[at + 2];
    at += 3;
    // The check above keeps `at` within the list, so this subtraction cannot wrap, and a count
    // larger than what is left is refused before the loop reads any place.
    if (count > numbers->size() - at) return std::nullopt;
    std::uint32_t place = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      place += (*numbers)[at++];
      posting.places.push_back(place);
    }
    postings.push_back(std::move(posting));
  }
  return postings;
}

}  // namespace vorkal::wordmill
