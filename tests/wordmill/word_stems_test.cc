// The stems that join a word to its inflected forms, and the language a page is guessed in.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "wordmill/word_stems.h"

namespace vorkal::wordmill {
namespace {

// Checks which inflected forms share a stem and which language a text is taken to be in. The stem
// cases go through one Stemmers object or straight to czechStem. The language cases pass through
// languageOf, which counts the words of a text and hands guessLanguage a lookup into those counts.
TEST(WordStems, JoinTheInflectedFormsOfAWordAndNoOthers) {
  const struct {
    Language language;
    std::string a;
    std::string b;
    bool joined;
  } cases[] = {
      {Language::english, "dependency", "dependencies", true},
      {Language::english, "package", "packages", true},
      {Language::english, "package", "pack", false},
      {Language::german, "hauser", "haus", true},
      {Language::french, "fichiers", "fichier", true},
      {Language::spanish, "archivos", "archivo", true},
      // Keys have no accents: "souborů" is "souboru".
      {Language::czech, "soubor", "souboru", true},
      {Language::czech, "soubory", "souborech", true},
      {Language::czech, "prikaz", "prikazem", true},
      {Language::czech, "soubor", "sou", false},
      // Numbers and short words stand alone.
      {Language::english, "2024s", "2024", false},
      {Language::czech, "na", "n", false},
  };
  Stemmers stemmers;
  for (const auto& c : cases) {
    const std::string a = stemmers.stem(c.a, c.language);
    const std::string b = stemmers.stem(c.b, c.language);
    // Only the equality of the two stems is fixed, not their spelling, so a stemmer may cut
    // differently as long as pairs still meet or stay apart.
    EXPECT_EQ(a == b, c.joined) << c.a << " -> " << a << ", " << c.b << " -> " << b;
  }
}

TEST(WordStems, CzechEndingsLeaveThreeLettersAtLeast) {
  EXPECT_EQ(czechStem("souborech"), "soubor");
  // Dropping one letter leaves exactly three, the least allowed; "oko" would fall to two and so
  // stays whole.
  EXPECT_EQ(czechStem("ruka"), "ruk");
  EXPECT_EQ(czechStem("oko"), "oko");
  EXPECT_EQ(czechStem("mami"), "mam");
}

// Words are split at white space only and keep their case and punctuation, so sample texts must be
// plain lower case. In the English sample "the" counts 3.
Language languageOf(const std::string& text) {
  std::map<std::string, std::uint32_t, std::less<>> counts;
  std::istringstream words(text);
  for (std::string word; words >> word;) ++counts[word];
  return guessLanguage([&counts](std::string_view key) -> std::uint32_t {
    // The transparent std::less<> lets find take a string_view without building a string; unlike
    // operator[], it adds no entry for an absent word.
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
  });
}

TEST(WordStems, APageIsGuessedInTheLanguageOfItsLittleWords) {
  const struct {
    std::string text;
    Language language;
  } cases[] = {
      {"the file is read and the lines are kept for the index", Language::english},
      {"tento soubor je v adresari a je pro uzivatele nebo spravce", Language::czech},
      {"die datei ist nicht mit der liste und dem index verbunden", Language::german},
      {"le fichier est dans la liste et les pages sont pour vous", Language::french},
      {"el archivo que se usa para los datos y las paginas", Language::spanish},
      // Too few little words of any language: English.
      {"soubor souboru souborech", Language::english},
      {"", Language::english},
  };
  for (const auto& c : cases) {
    // Compared as integers so that a failure prints readable numbers.
    EXPECT_EQ(static_cast<int>(languageOf(c.text)), static_cast<int>(c.language)) << c.text;
  }
}

}  // namespace
}  // namespace vorkal::wordmill
