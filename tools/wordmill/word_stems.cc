#include "wordmill/word_stems.h"

#include <libstemmer.h>

#include <algorithm>

namespace vorkal::wordmill {

namespace {

// Snowball's names of the languages, in the order of Language; Czech is cut here.
constexpr std::array<const char*, kLanguages> kStemmerNames = {
    "english",    "german", "french",  "spanish", "italian",
    "portuguese", "dutch",  "swedish", "russian", nullptr};

// A page needs this many of a language's little words before it counts as written in it.
constexpr std::uint32_t kLeastCommonWords = 3;

// The words are keys: folded, their accents dropped. A word common to two languages counts
// for both; the others tell them apart.
const std::array<std::vector<std::string_view>, kLanguages>& commonWords() {
  static const std::array<std::vector<std::string_view>, kLanguages> words = {{
      {"the", "and", "of", "to", "is", "that", "for", "with", "are", "this", "be", "or", "by",
       "not", "it"},
      {"der", "die", "und", "das", "ist", "nicht", "mit", "den", "von", "sich", "auf", "fur", "ein",
       "eine", "wird", "oder", "dem", "werden"},
      {"le", "la", "les", "et", "est", "une", "pour", "dans", "des", "du", "sur", "pas", "avec",
       "qui", "sont", "au", "ou"},
      {"el", "la", "los", "las", "y", "que", "es", "por", "para", "con", "una", "del", "se", "como",
       "su", "al"},
      {"il", "di", "che", "non", "per", "sono", "della", "gli", "con", "una", "essere", "questo",
       "alla", "nel"},
      {"o", "os", "que", "nao", "para", "com", "uma", "do", "da", "em", "sao", "no", "ao"},
      {"de", "het", "een", "en", "van", "niet", "op", "dat", "voor", "met", "wordt", "zijn",
       "worden"},
      {"och", "att", "det", "som", "en", "ar", "av", "for", "med", "inte", "den", "till", "pa"},
      {"\xD0\xB8", "\xD0\xB2", "\xD0\xBD\xD0\xB5", "\xD0\xBD\xD0\xB0", "\xD1\x87\xD1\x82\xD0\xBE",
       "\xD1\x81", "\xD0\xBF\xD0\xBE", "\xD0\xB4\xD0\xBB\xD1\x8F", "\xD1\x8D\xD1\x82\xD0\xBE",
       "\xD0\xBA\xD0\xB0\xD0\xBA"},
      {"a", "je", "se", "na", "v", "ve", "do", "pro", "ze", "jako", "nebo", "ktery", "jsou", "pri",
       "pokud", "tento", "neni"},
  }};
  return words;
}

// Czech case endings, longest first, as keys have them (without accents).
constexpr std::array<std::string_view, 27> kCzechEndings = {
    "atech", "etem", "ovi", "ech", "ich", "ymi", "ami", "emi", "imi",
    "ove",   "ovy",  "ova", "ata", "em",  "um",  "om",  "ou",  "ho",
    "mu",    "mi",   "ym",  "a",   "e",   "i",   "o",   "u",   "y"};

constexpr std::size_t kShortestStem = 3;

bool stemmable(std::string_view key) {
  if (key.size() < kShortestStem) return false;
  return std::none_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::vector<std::string_view>& commonWordsOf(Language language) {
  return commonWords()[static_cast<std::size_t>(language)];
}

Language guessLanguage(const std::function<std::uint32_t(std::string_view key)>& countOf) {
  std::array<std::uint32_t, kLanguages> counts{};
  for (std::size_t language = 0; language < kLanguages; ++language) {
    for (const std::string_view word : commonWords()[language]) counts[language] += countOf(word);
  }
  // Of equal counts the first wins: English, then the others in their order.
  const auto best =
      static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  if (counts[best] < kLeastCommonWords) return Language::english;
  return static_cast<Language>(best);
}

std::string czechStem(std::string_view key) {
  for (const std::string_view ending : kCzechEndings) {
    if (key.size() >= ending.size() + kShortestStem &&
        key.substr(key.size() - ending.size()) == ending) {
      return std::string(key.substr(0, key.size() - ending.size()));
    }
  }
  return std::string(key);
}

Stemmers::~Stemmers() {
  for (sb_stemmer* stemmer : stemmers_) {
    if (stemmer) sb_stemmer_delete(stemmer);
  }
}

std::string Stemmers::stem(std::string_view key, Language language) {
  if (!stemmable(key)) return std::string(key);
  if (language == Language::czech) return czechStem(key);
  const auto index = static_cast<std::size_t>(language);
  sb_stemmer*& stemmer = stemmers_[index];
  if (!stemmer) stemmer = sb_stemmer_new(kStemmerNames[index], "UTF_8");
  if (!stemmer) return std::string(key);
  const sb_symbol* stem = sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(key.data()),
                                          static_cast<int>(key.size()));
  if (!stem) return std::string(key);  // out of memory: the word stands alone
  return std::string(reinterpret_cast<const char*>(stem),
                     static_cast<std::size_t>(sb_stemmer_length(stemmer)));
}

}  // namespace vorkal::wordmill
