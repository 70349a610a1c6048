// The site that the search pages limit their searches to.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "wordmill/start_name.h"
#include "wordmill/word_pages.h"

namespace vorkal::wordmill {
namespace {

// A leading "https" or "http" part turns into a scheme, while "www" stays part of the name.
// Directories, a final ".EXE" and upper case do not reach the site, and a bare "zez." gives none.
TEST(StartName, GivesTheSiteAfterTheZezPrefix) {
  const struct {
    const char* argv0;
    std::optional<std::string> site;
  } cases[] = {
      {"zez.www.shop", "www.shop"},
      {"./zez.https.shop", "https://shop"},
      {"/opt/wordmill/zez.http.shop.example", "http://shop.example"},
      {"C:\\apps\\ZEZ.WWW.Shop.EXE", "www.shop"},
      {"zez.www.exe.www.last", "www.last"},
      {"wordmill_index", std::nullopt},
      {"zez.", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv0);
    EXPECT_EQ(siteOfStartName(programNameOf(c.argv0)), c.site);
  }
}

TEST(SearchAddress, LimitsTheSearchToTheSite) {
  // The letter "ć" is two bytes in UTF-8, hence "%C4%87". A blank becomes "+", and the colon of
  // the site term "%3A".
  EXPECT_EQ(searchAddress("ćao", std::string("www.shop")),
            "https://www.google.com/search?q=%C4%87ao+site%3Awww.shop");
  EXPECT_EQ(searchAddress("x", std::string("https://shop")),
            "https://www.google.com/search?q=x+site%3Ahttps%3A%2F%2Fshop");
  // Without a site the term is left out, and the search covers the whole web.
  EXPECT_EQ(searchAddress("x", std::nullopt), "https://www.google.com/search?q=x");
}

}  // namespace
}  // namespace vorkal::wordmill
