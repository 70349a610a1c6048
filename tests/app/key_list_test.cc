// --help's key list and the manual's KEYS sections against the menu tables the program runs:
// a key added to a menu, or taken away, shows up here until both texts say so.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/code_page_selection.h"
#include "app/command_line.h"
#include "app/start_up.h"
#include "cell/cell_viewer.h"
#include "editing/columns.h"
#include "editing/edit_loop.h"
#include "editing/save_table.h"
#include "grid/grid_browser.h"
#include "platform/files.h"
#include "tables/new_table.h"
#include "tables/table_chooser.h"

namespace vorkal {
namespace {

using Keys = std::set<std::string>;

// A key as the texts name it: "Enter" for "\r"; a letter in lower case.
std::string keyName(char key) {
  if (key == '\r') return "Enter";
  return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key))));
}

// The keys of `entries`; with `shownOnly`, of the entries the menu shows (a label).
Keys tableKeys(const std::vector<MenuKey>& entries, bool shownOnly) {
  Keys keys;
  for (const auto& entry : entries) {
    if (shownOnly && entry.label.empty()) continue;
    for (const char key : entry.keys) keys.insert(keyName(key));
  }
  return keys;
}

// The words of `text`, split at blanks, commas, colons and quotes.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> list;
  std::string word;
  for (const char c : text + " ") {
    if (c == ' ' || c == ',' || c == ':' || c == '"') {
      if (!word.empty()) list.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return list;
}

bool isDigitKey(const std::string& word) {
  return word.size() == 1 && std::isdigit(static_cast<unsigned char>(word[0]));
}

// The words of the lines of --help's key list for `menu` ("  main menu      1 ...").
std::vector<std::string> helpWords(const std::string& menu) {
  constexpr std::size_t kKeysColumn = 17;
  std::istringstream help(helpText());
  std::vector<std::string> found;
  bool inMenu = false;
  for (std::string line; std::getline(help, line);) {
    if (line.size() <= kKeysColumn) {
      inMenu = false;
      continue;
    }
    // A menu's name starts its first line; its further lines start blank.
    const std::string head = line.substr(0, kKeysColumn);
    const auto first = head.find_first_not_of(' ');
    if (first != std::string::npos) {
      inMenu = head.substr(first, head.find_last_not_of(' ') + 1 - first) == menu;
    }
    if (!inMenu) continue;
    for (auto& word : words(line.substr(kKeysColumn))) found.push_back(word);
  }
  return found;
}

// The keys the manual's section `title` of KEYS names in its tagged paragraphs (".TP" and a
// ".B" or ".BR" line).
Keys manualKeys(const std::string& title) {
  std::istringstream manual(readWholeFile(VORKAL_MANUAL_PATH).value_or(""));
  Keys keys;
  bool inSection = false;
  bool tagNext = false;
  for (std::string line; std::getline(manual, line);) {
    if (line.starts_with(".SS ") || line.starts_with(".SH ")) inSection = line == ".SS " + title;
    if (!inSection) continue;
    if (tagNext && (line.starts_with(".B ") || line.starts_with(".BR "))) {
      for (const auto& word : words(line.substr(line.find(' ') + 1))) keys.insert(word);
    }
    tagNext = line.starts_with(".TP");
  }
  return keys;
}

struct Menu {
  const char* help;    ///< the menu's name in --help
  const char* manual;  ///< its section of the manual's KEYS
  std::vector<MenuKey> keys;
  std::vector<MenuKey> alsoInHelp;  ///< a submenu that --help lists on the menu's lines
};

TEST(KeyLists, HelpAndManualNameTheKeysOfEveryMenuTable) {
  const Menu menus[] = {
      {"code page", "Code page", codePageMenuKeys(), {}},
      {"main menu", "Main menu", mainMenuKeys(), {}},
      {"table chooser", "Table chooser", chooserMenuKeys(), {}},
      {"new table", "Creating a table", newTableMenuKeys(), {}},
      {"editing loop", "Editing loop", editingLoopKeys(), {}},
      {"edit menu", "Edit menu", editMenuKeys(), {}},
      {"columns", "Table structure", tableStructureKeys(), {}},
      {"cell viewer", "Cell viewer", cellViewerKeys(), {}},
      {"save menu", "Save menu", saveCopyMenuKeys(), exitMenuKeys()},
  };
  for (const Menu& menu : menus) {
    SCOPED_TRACE(menu.help);
    std::vector<MenuKey> helpEntries = menu.keys;
    helpEntries.insert(helpEntries.end(), menu.alsoInHelp.begin(), menu.alsoInHelp.end());
    const std::vector<std::string> help = helpWords(menu.help);
    ASSERT_FALSE(help.empty()) << "--help lists no keys for the menu";
    const Keys inHelp(help.begin(), help.end());
    const Keys everyKey = tableKeys(helpEntries, false);
    for (const auto& key : tableKeys(helpEntries, true)) EXPECT_TRUE(inHelp.contains(key)) << key;
    for (const auto& word : help) {
      if (isDigitKey(word)) {
        EXPECT_TRUE(everyKey.contains(word)) << "--help names " << word;
      }
    }

    const Keys inManual = manualKeys(menu.manual);
    const Keys menuKeys = tableKeys(menu.keys, false);
    ASSERT_FALSE(inManual.empty()) << "the manual has no keys for the menu";
    for (const auto& key : menuKeys) EXPECT_TRUE(inManual.contains(key)) << key;
    for (const auto& key : inManual) {
      if (isDigitKey(key)) {
        EXPECT_TRUE(menuKeys.contains(key)) << "the manual names " << key;
      }
    }
  }
}

// The grid's command table against --help and the manual's grid keys: each key of one
// character is named, and every digit that either names is a command's.
TEST(KeyLists, HelpAndManualNameTheKeysOfTheGridCommands) {
  const std::vector<std::string> help = helpWords("grid");
  const Keys inHelp(help.begin(), help.end());
  Keys commandKeys;
  for (const auto& command : gridCommands()) {
    // "<1/Right>": the names between the brackets, split at "/".
    std::istringstream names(command.keys.substr(1, command.keys.size() - 2));
    for (std::string name; std::getline(names, name, '/');) {
      if (name.size() == 1) commandKeys.insert(keyName(name[0]));
    }
  }
  ASSERT_FALSE(commandKeys.empty());
  for (const auto& key : commandKeys) EXPECT_TRUE(inHelp.contains(key)) << key;
  for (const auto& word : help) {
    if (isDigitKey(word)) {
      EXPECT_TRUE(commandKeys.contains(word)) << "--help names " << word;
    }
  }

  Keys inManual;
  for (const auto& key : manualKeys("Grid")) inManual.insert(key == "\\-" ? "-" : key);
  for (const auto& key : commandKeys) EXPECT_TRUE(inManual.contains(key)) << key;
  for (const auto& key : inManual) {
    if (isDigitKey(key)) {
      EXPECT_TRUE(commandKeys.contains(key)) << "the manual names " << key;
    }
  }
}

}  // namespace
}  // namespace vorkal
