/*
 * Finds words in a line and returns them as byte spans, never as copies of text. One pass
 * classifies characters and gives the plain words; a second pairs neighbouring letters within one
 * such word; a third starts from the plain words, joins numbers across punctuation and adds e-mail
 * addresses. Spans of the last two may overlap, so callers can't treat them as a partition of the
 * line.
 */
#include "wordmill/word_splitter.h"

#include <utf8proc.h>

#include <algorithm>

#include "wordmill/unicode_text.h"

namespace vorkal::wordmill {

namespace {

enum class CharacterKind { kSeparator, kWordStart, kMark };

// ASCII is settled without the Unicode tables. Of the number categories only decimal digits count,
// so "²" separates words, as "_" does.
CharacterKind kindOf(char32_t codePoint) {
  if (codePoint < 0x80) {
    const bool alphanumeric = (codePoint >= 'a' && codePoint <= 'z') ||
                              (codePoint >= 'A' && codePoint <= 'Z') ||
                              (codePoint >= '0' && codePoint <= '9');
    return alphanumeric ? CharacterKind::kWordStart : CharacterKind::kSeparator;
  }
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
      return CharacterKind::kWordStart;
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return CharacterKind::kMark;
    default:
      return CharacterKind::kSeparator;
  }
}

bool isPairedScript(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) ||  // kana
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF) ||  // Han
         (c >= 0xAC00 && c <= 0xD7AF);                                      // Hangul
}

}  // namespace

// For three Han letters of three bytes each, the spans are [0, 6) and [3, 9): each letter ends one
// pair and begins the next. A mark leaves `previous` alone, so a pair may reach across it, while a
// letter of another script breaks the chain.
std::vector<WordSpan> characterPairs(std::string_view validLine, WordSpan word) {
  std::vector<WordSpan> pairs;
  std::size_t previous = std::string_view::npos;  // where a letter of those scripts began
  for (std::size_t at = word.begin; at < word.end;) {
    const auto character = decodeAt(validLine, at);
    if (isPairedScript(character.codePoint)) {
      if (previous != std::string_view::npos) pairs.push_back({previous, at + character.length});
      previous = at;
    } else if (kindOf(character.codePoint) != CharacterKind::kMark) {
      previous = std::string_view::npos;
    }
    at += character.length;
  }
  if (pairs.size() == 1 && pairs.front().begin == word.begin && pairs.front().end == word.end) {
    pairs.clear();
  }
  return pairs;
}

std::vector<WordSpan> splitWords(std::string_view validLine) {
  std::vector<WordSpan> words;
  bool inWord = false;
  std::size_t at = 0;
  while (at < validLine.size()) {
    const auto character = decodeAt(validLine, at);
    const auto kind = kindOf(character.codePoint);
    if (kind == CharacterKind::kWordStart && !inWord) {
      // The span starts empty and grows at the end of the loop body, once for each letter, digit
      // or mark; a mark outside a word changes nothing.
      words.push_back({at, at});
      inWord = true;
    } else if (kind == CharacterKind::kSeparator) {
      inWord = false;
    }
    at += character.length;
    if (inWord) words.back().end = at;
  }
  return words;
}

namespace {

bool isAsciiWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool hasDigit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

bool isNumberJoin(char c) {
  return c == '.' || c == ',' || c == ':' || c == '/' || c == '-';
}

/// The length of the date ("2022-10-18") that `text` starts with, or 0.
std::size_t dateLength(std::string_view text) {
  // Only the shape is checked, not the calendar: "2022-99-99" passes too.
  constexpr std::string_view kShape = "dddd-dd-dd";
  if (text.size() < kShape.size()) return 0;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != '-') return 0;
  }
  return kShape.size();
}

bool isAddressByte(char c) {
  return isAsciiWordByte(c) || c == '.' || c == '_' || c == '-' || c == '+' || c == '%';
}

/// The e-mail address around the "@" at `at`, or an empty span.
WordSpan addressAround(std::string_view line, std::size_t at) {
  std::size_t begin = at;
  while (begin > 0 && isAddressByte(line[begin - 1])) --begin;
  while (begin < at && !isAsciiWordByte(line[begin])) ++begin;
  std::size_t end = at + 1;
  while (end < line.size() &&
         (isAsciiWordByte(line[end]) || line[end] == '.' || line[end] == '-')) {
    ++end;
  }
  while (end > at + 1 && !isAsciiWordByte(line[end - 1])) --end;
  const std::string_view domain = line.substr(at + 1, end - at - 1);
  if (begin == at || domain.find('.') == std::string_view::npos) return {};
  return {begin, end};
}

}  // namespace

std::vector<WordSpan> splitCompoundWords(std::string_view validLine) {
  const std::vector<WordSpan> words = splitWords(validLine);
  std::vector<WordSpan> compounds;
  std::size_t coveredTo = 0;
  for (std::size_t at = validLine.find('@'); at != std::string_view::npos;
       at = validLine.find('@', at + 1)) {
    const WordSpan address = addressAround(validLine, at);
    if (address.end > address.begin && address.begin >= coveredTo) {
      compounds.push_back(address);
      coveredTo = address.end;
    }
  }
  // Addresses fill the front of `compounds`; fixing their count here keeps the numbers appended
  // later out of the test below.
  const std::size_t addresses = compounds.size();
  auto insideAddress = [&](std::size_t position) {
    for (std::size_t i = 0; i < addresses; ++i) {
      if (position >= compounds[i].begin && position < compounds[i].end) return true;
    }
    return false;
  };
  for (std::size_t first = 0; first < words.size();) {
    const auto text = [&](std::size_t i) {
      return validLine.substr(words[i].begin, words[i].end - words[i].begin);
    };
    // "v1.2.3" is the words "v1", "2" and "3", which become one run. Exactly one byte may lie
    // between neighbours, so "1, 2" stays apart.
    std::size_t last = first;
    if (hasDigit(text(first))) {
      // Words with digits, each next to the one before across one joining character.
      while (last + 1 < words.size() && words[last + 1].begin == words[last].end + 1 &&
             isNumberJoin(validLine[words[last].end]) && hasDigit(text(last + 1))) {
        ++last;
      }
    }
    WordSpan whole{words[first].begin, words[last].end};
    // A sign counts at the line's start or after a space, tab or "(", so "a-12" has none. Testing
    // for begin 1 first keeps the index begin - 2 from wrapping below zero.
    const bool signedNumber =
        whole.begin > 0 &&
        (validLine[whole.begin - 1] == '-' || validLine[whole.begin - 1] == '+') &&
        (whole.begin == 1 || validLine[whole.begin - 2] == ' ' ||
         validLine[whole.begin - 2] == '\t' || validLine[whole.begin - 2] == '(') &&
        validLine[whole.begin] >= '0' && validLine[whole.begin] <= '9';
    if (signedNumber) --whole.begin;
    // A lone unsigned word is left out, since splitWords() already gives it.
    if ((last > first || signedNumber) && !insideAddress(whole.begin)) {
      compounds.push_back(whole);
      // Measured from the first word, past any sign. "2022-10-18.18" gives [0, 13) and also [0,
      // 10); a bare "2022-10-18" ends where its date does and is given once.
      const std::size_t date = dateLength(validLine.substr(words[first].begin));
      if (date > 0 && words[first].begin + date < whole.end) {
        compounds.push_back({words[first].begin, words[first].begin + date});
      }
    }
    first = last + 1;
  }
  // Addresses were added before numbers, so line order must be restored; of spans with the same
  // begin the longer comes first, [0, 13) before [0, 10).
  std::sort(compounds.begin(), compounds.end(), [](const WordSpan& a, const WordSpan& b) {
    return a.begin < b.begin || (a.begin == b.begin && a.end > b.end);
  });
  return compounds;
}

}  // namespace vorkal::wordmill
