/*
 * Runs texts through the rules for edited, header and loaded cells and checks that the copying and
 * the in-place cleaning agree.
 */
#include "model/cell_text.h"

#include <gtest/gtest.h>

namespace vorkal {
namespace {

// The defaults turn ; into a comma and " into an apostrophe, and leave an empty text empty.
constexpr CellTextRule kEdited{};  // the cell editor's and the column names' rule
// Quotes stay as they are here, and an empty name becomes one blank.
constexpr CellTextRule kNewTableHeader{.semicolons = true, .quotes = false, .emptyAsBlank = true};
constexpr CellTextRule kLoaded{};  // a table file's field holds no ";": it separates them

TEST(CellText, EveryWayIntoACellByItsRule) {
  const struct {
    const char* name;
    CellTextRule rule;
    std::string_view text;
    std::string_view cell;
  } cases[] = {
      {"edited", kEdited, "a;b", "a,b"},
      {"edited", kEdited, "say \"hi\"", "say 'hi'"},
      {"edited", kEdited, ";\";\"", ",',\'"},
      {"edited", kEdited, "", ""},
      {"edited", kEdited, "  two  spaces  ", "  two  spaces  "},
      {"edited", kEdited, std::string_view("nul\0byte", 8), std::string_view("nul\0byte", 8)},
      {"edited", kEdited, "\xC4\x8D\xC5\xA1 \xE4\xB8\xAD", "\xC4\x8D\xC5\xA1 \xE4\xB8\xAD"},
      {"header", kNewTableHeader, "", " "},
      {"header", kNewTableHeader, "Name;Sum", "Name,Sum"},
      {"header", kNewTableHeader, "a\"b", "a\"b"},  // its table file's loading turns it
      {"header", kNewTableHeader, " ", " "},
      {"loaded", kLoaded, "it's \"quoted\"", "it's 'quoted'"},
      {"loaded", kLoaded, "\"\"", "''"},
      {"neither", {.semicolons = false, .quotes = false}, "a;\"b", "a;\"b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + std::string(c.text));
    EXPECT_EQ(cellText(c.text, c.rule), c.cell);
    // An empty text that has to become a blank grows by one character, which cleaning in place
    // cannot do.
    if (!c.rule.emptyAsBlank || !c.text.empty()) {
      std::string inPlace(c.text);
      // Each replacement puts one byte for one byte, so the length stays the same, and zero bytes
      // and UTF-8 sequences pass unchanged.
      cleanCellTextInPlace(inPlace.data(), inPlace.size(), c.rule);
      EXPECT_EQ(inPlace, c.cell);
    }
  }
}

}  // namespace
}  // namespace vorkal
