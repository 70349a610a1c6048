#include "wordmill/word_splitter.h"

#include <utf8proc.h>

#include "wordmill/unicode_text.h"

namespace vorkal::wordmill {

namespace {

enum class CharacterKind { kSeparator, kWordStart, kMark };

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

}  // namespace

std::vector<WordSpan> splitWords(std::string_view validLine) {
  std::vector<WordSpan> words;
  bool inWord = false;
  std::size_t at = 0;
  while (at < validLine.size()) {
    const auto character = decodeAt(validLine, at);
    const auto kind = kindOf(character.codePoint);
    if (kind == CharacterKind::kWordStart && !inWord) {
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

}  // namespace vorkal::wordmill
