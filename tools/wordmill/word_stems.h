#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct sb_stemmer;

namespace vorkal::wordmill {

/// The languages whose inflections the index joins. English is joined in every page; a page
/// written in another of them joins that one's too.
enum class Language : std::uint8_t {
  english,
  german,
  french,
  spanish,
  italian,
  portuguese,
  dutch,
  swedish,
  russian,
  czech,
};
inline constexpr std::size_t kLanguages = 10;

/// The language of a page, by how often its commonest little words stand in it (articles,
/// conjunctions, prepositions): `countOf` gives the occurrences of a key in the page.
/// English when no other language has enough of them.
Language guessLanguage(const std::function<std::uint32_t(std::string_view key)>& countOf);

/// The little words of a language, as keys, that guessLanguage() counts.
const std::vector<std::string_view>& commonWordsOf(Language language);

/// Czech has no stemmer among the Snowball ones Debian ships: its commonest case endings are
/// cut off a key here ("souboru", "souborem", "soubory" give "soubor"), leaving three
/// letters at least.
std::string czechStem(std::string_view key);

/// The stems of keys, language by language; each language's stemmer is made when first
/// needed. A key holding digits, or shorter than three letters, is its own stem.
class Stemmers {
 public:
  Stemmers() = default;
  ~Stemmers();
  Stemmers(const Stemmers&) = delete;
  Stemmers& operator=(const Stemmers&) = delete;

  std::string stem(std::string_view key, Language language);

 private:
  std::array<sb_stemmer*, kLanguages> stemmers_{};
};

}  // namespace vorkal::wordmill
