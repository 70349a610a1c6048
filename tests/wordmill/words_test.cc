// Words of a line, their word forms and the names of their pages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "wordmill/safe_name.h"
#include "wordmill/unicode_text.h"
#include "wordmill/word_splitter.h"

namespace vorkal::wordmill {
namespace {

// Cuts each span's bytes out of the line, `end` being one past the last byte, so a failing case
// prints readable words instead of offsets.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  for (const auto& span : splitWords(line)) {
    words.push_back(line.substr(span.begin, span.end - span.begin));
  }
  return words;
}

// The underscore counts as a separator here, so "x_y" gives "x" and "y", and a line without
// letters or digits gives an empty list.
TEST(WordSplitter, FindsRunsOfLettersAndDigitsInEveryScript) {
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\xA0b"
  // would be read as one number instead of a byte and the letter b.
  const struct {
    const char* name;
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"ascii with punctuation", "Hello, world! a1b2 -- x_y", {"Hello", "world", "a1b2", "x", "y"}},
      {"latin letters with marks", "Ćao, životě i Straße.", {"Ćao", "životě", "i", "Straße"}},
      {"cyrillic and han", "Жизнь 中 文字", {"Жизнь", "中", "文字"}},
      {"a combining mark continues a word but starts none",
       "cafe\xCC\x81 \xCC\x81x",
       {"cafe\xCC\x81", "x"}},
      {"devanagari vowel signs stay inside the word", "नमस्ते दुनिया", {"नमस्ते", "दुनिया"}},
      {"arabic digits and letters", "سلام ١٢٣", {"سلام", "١٢٣"}},
      {"symbols, replacement character and no-break space separate",
       "a\xC2\xA0"
       "b\xEF\xBF\xBD"
       "c\xE2\x82\xAC"
       "d",
       {"a", "b", "c", "d"}},
      {"nothing but separators", " .,;- ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wordsOf(c.line), c.words);
  }
}

// Folding may change the length of a word: "Straße" becomes "strasse" and so meets "STRASSE".
// Accents survive, and an e followed by a separate combining mark gives the same form as the
// single letter é.
TEST(FoldWord, GivesOneFormWhateverTheCase) {
  const struct {
    std::vector<std::string> spellings;
    std::string form;
  } cases[] = {
      {{"Hello", "HELLO", "hello"}, "hello"},
      {{"Ćao", "ĆAO", "ćao"}, "ćao"},
      {{"Straße", "STRASSE", "strasse"}, "strasse"},
      {{"Жизнь", "ЖИЗНЬ", "жизнь"}, "жизнь"},
      {{"中"}, "中"},
      {{"cafe\xCC\x81", "CAFÉ", "café"}, "café"},
  };
  for (const auto& c : cases) {
    for (const auto& spelling : c.spellings) {
      SCOPED_TRACE(spelling);
      EXPECT_EQ(foldWord(spelling), c.form);
    }
  }
}

// The key goes further than the folded form, since it drops accents as well. The ł of "źdźbło" has
// no Unicode decomposition, so stripping marks alone would not turn it into l. Final sigma becomes
// the ordinary one, which is why the Greek key ends in σ. Ligatures and full-width letters become
// plain ones, while the hyphens of a date stay.
TEST(MatchKey, FindsWordsTypedWithoutAccentsOrCase) {
  const struct {
    std::vector<std::string> spellings;
    std::string key;
  } cases[] = {
      {{"čaša", "ČAŠA", "casa", "Časa"}, "casa"},
      {{"Müller", "muller", "MÜLLER", "mu\xCC\x88ller"}, "muller"},
      {{"Straße", "STRASSE", "strasse"}, "strasse"},
      {{"źdźbło", "zdzblo", "ŹDŹBŁO"}, "zdzblo"},
      {{"Ὀδυσσεύς", "οδυσσευς", "ΟΔΥΣΣΕΥΣ"}, "οδυσσευσ"},
      {{"йога", "иога"}, "иога"},
      {{"ﬁle", "file", "ＦＩＬＥ"}, "file"},
      {{"नमस्ते"}, "नमस्ते"},  // Indic vowel signs stay
      {{"2024-03-15"}, "2024-03-15"},
  };
  for (const auto& c : cases) {
    for (const auto& spelling : c.spellings) {
      SCOPED_TRACE(spelling);
      EXPECT_EQ(matchKey(spelling), c.key);
    }
  }
}

// Only the joined or signed pieces come back, so plain words such as "version" are absent from the
// expected lists. A sign belongs to the number after a space, as in "+3", but "x-1" gives nothing.
// The full stop that ends a sentence is left out of "10:30" and of the address.
TEST(CompoundWords, KeepsNumbersDatesVersionsAndAddressesWhole) {
  const struct {
    const char* name;
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"a version and a decimal", "version 2.0 costs 3,50", {"2.0", "3,50"}},
      {"a date and a time", "on 2024-03-15 at 10:30.", {"2024-03-15", "10:30"}},
      {"a signed amount", "total -12,50 EUR, +3 and x-1", {"-12,50", "+3"}},
      {"a version with a letter", "GPL-2.0+ and v1.2.3", {"2.0", "v1.2.3"}},
      {"an e-mail address", "mail ana.b@example.com.", {"ana.b@example.com"}},
      {"not an address", "a @ b and x@y", {}},
      {"words without digits stay apart", "well-known e.g. a.b", {}},
      {"a date that more digits follow is given by itself too",
       "at 2022-10-18.18 and 2022-10-181",
       {"2022-10-18.18", "2022-10-18", "2022-10-181", "2022-10-18"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words;
    // Spans may overlap: "2022-10-181" yields the whole run and then its first ten bytes as a
    // date, so each one is cut from the line independently.
    for (const auto& span : splitCompoundWords(c.line)) {
      words.push_back(c.line.substr(span.begin, span.end - span.begin));
    }
    EXPECT_EQ(words, c.words);
  }
}

// Pairs overlap by one letter, so a run of n letters gives n - 1 of them: the six letters of
// "日本語のメモ" give five. A word that is itself a single pair gives none, yet "中文" inside a longer
// mixed word is still listed.
TEST(CharacterPairs, CutsRunsOfChineseAndJapaneseIntoPairsOfLetters) {
  const struct {
    const char* name;
    std::string line;
    std::vector<std::string> pairs;  // of the line's first word
  } cases[] = {
      {"a run of kanji and kana", "日本語のメモ", {"日本", "本語", "語の", "のメ", "メモ"}},
      {"a word of one pair is not cut", "日本 x", {}},
      {"one letter has no pair", "中", {}},
      {"letters of other scripts end a run", "ab日本語cd中文", {"日本", "本語", "中文"}},
      {"hangul", "한국어", {"한국", "국어"}},
      {"latin words have none", "Straße", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // `front()` needs at least one word, so every case line must contain a letter or digit. Later
    // words, like the x after "日本", are ignored.
    const WordSpan word = splitWords(c.line).front();
    std::vector<std::string> pairs;
    for (const auto& span : characterPairs(c.line, word)) {
      pairs.push_back(c.line.substr(span.begin, span.end - span.begin));
    }
    EXPECT_EQ(pairs, c.pairs);
  }
}

// Each bad byte becomes its own U+FFFD, written EF BF BD: a three-byte character cut after two
// bytes gives two of them, and an encoded surrogate gives three.
TEST(ToValidUtf8, ReplacesEveryByteThatIsNotUtf8) {
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
    bool replaced;
  } cases[] = {
      {"valid text stays", "ab \xC4\x86 \xE4\xB8\xAD", "ab \xC4\x86 \xE4\xB8\xAD", false},
      {"a code page byte",
       "a\xE8"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       true},
      {"a cut sequence at the end", "a\xE4\xB8", "a\xEF\xBF\xBD\xEF\xBF\xBD", true},
      {"an encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto valid = toValidUtf8(c.bytes);
    EXPECT_EQ(valid.text, c.text);
    EXPECT_EQ(valid.replaced, c.replaced);
  }
}

// A character up to U+FFFF becomes "_" and four hex digits, a higher one "__" and six, as U+1F600
// gives "__01f600". The underscore is encoded too, otherwise the word "_0107" would get the same
// name as "ć".
TEST(SafeName, KeepsPlainLettersAndEncodesTheRest) {
  const struct {
    std::string word;
    std::string name;
  } cases[] = {
      {"hello", "hello"}, {"a1b2", "a1b2"},       {"ćao", "_0107ao"},
      {"ж", "_0436"},     {"中", "_4e2d"},        {"\xF0\x9F\x98\x80", "__01f600"},
      {"Ab", "_0041b"},   {"_0107", "_005f0107"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(safeNameOf(c.word), c.name);
  }
}

TEST(SafeName, GivesDifferentWordsDifferentShortNames) {
  // Names have a limit of 120 bytes, so the words of 121, 300 and 301 letters must be shortened
  // and still differ. Merely cutting them would give all three the name of the 120-letter word.
  const std::string longWord(300, 'a');
  const std::vector<std::string> words = {
      "a",
      "_0061",
      "ab",
      "\xC4\x87"
      "ao",
      "\xC4\x86"
      "ao",
      "\xD0\xB6",
      longWord,
      longWord + "b",
      std::string(120, 'a'),
      std::string(121, 'a'),
      std::string(60, '\xE4') /* not a word form, still named */};
  std::set<std::string> names;
  for (const auto& word : words) {
    const std::string name = safeNameOf(word);
    SCOPED_TRACE(word.substr(0, 20));
    EXPECT_LE(name.size(), 120u);
    // Without capitals in the names, "Ćao" and "ćao" stay two files even where the file system
    // ignores case.
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_-"), std::string::npos);
    // The same word must give the same name on each call, because a page's file name and the links
    // to it are computed separately.
    EXPECT_EQ(safeNameOf(word), name);
    names.insert(name);
  }
  // The set drops duplicates, so the sizes match only if no two words share a name. A word added
  // to the list must therefore differ from the others.
  EXPECT_EQ(names.size(), words.size());
}

}  // namespace
}  // namespace vorkal::wordmill
