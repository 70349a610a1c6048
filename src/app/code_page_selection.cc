/*
 * Lets the user pick a code page from a numbered table and switches the console to it.
 * SelectCodePage runs a menu whose entries list the table, step through it or ask for a number,
 * and all of them work on the same 1-based numbering. Only selectByNumber changes the session: a
 * valid number leaves the menu, an invalid one brings it back. "4" in the menu ends the program by
 * throwing ProgramEnd.
 */
#include "app/code_page_selection.h"

#include <array>

#include "app/program_end.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace vorkal {
namespace {

struct CodePageEntry {
  const char* name;
  const char* languages;
  const char* codePage;  ///< what the entry sets `codePage` to
};

// An entry's number is its place counted from 1, so reordering the rows renumbers the choices. The
// array size must match the rows: a spare element would hold null pointers, which
// codePageEntryLine would append to a string.
constexpr std::array<CodePageEntry, 11> kCodePages{{
    {"Windows-1250",
     "Central Europe languages: Albanian, Croatian, Czech, Hungarian, Polish, Romanian, "
     "Serbian (Latin), Slovak, Slovenian",
     "1250"},
    {"Windows-1251",
     "Cyrillic languages: Azeri, Belarusian, Bulgarian, Macedonian, Kazakh, Kyrgyz, Mongolian, "
     "Russian, Serbian, Tatar, Ukrainian, Uzbek",
     "1251"},
    {"Windows-1252",
     "Latin 1 languages: Afrikaans, Basque, Catalan, Danish, Dutch, English, Faroese, Finnish, "
     "French, Galician, German, Icelandic, Indonesian, Italian, Malay, Norwegian, Portuguese, "
     "Spanish, Swahili, Swedish",
     "1252"},
    {"Windows-1253", "Greek", "1253"},
    {"Windows-1254", "Turkic languages: Azeri (Latin), Turkish, Uzbek (Latin)", "1254"},
    {"Windows-1255", "Hebrew", "1255"},
    {"Windows-1256", "Arabic, Farsi, Urdu", "1256"},
    {"Windows-1257", "Baltic languages: Estonian, Latvian, Lithuanian", "1257"},
    {"Windows-1258", "Vietnamese", "1258"},
    {"Windows-54936", "China", "54936"},
    {"UTF-8", "Tables written by current programs: every language", "65001"},
}};

constexpr int kEntryCount = static_cast<int>(kCodePages.size());

void printEntry(Console& console, int number) {
  console.printLine(codePageEntryLine(number, console.size().columns));
}

// Returns true when a code page was chosen.
bool selectByNumber(Session& s) {
  Console& console = s.console;
  console.printLine();
  const int number = promptNumber(console, "language selection number = ");
  // Nothing in the session has changed yet, so a refused number keeps the earlier code page. With
  // 11 entries, 0 and 12 are both refused.
  if (number < 1 || number > kEntryCount) return false;
  const CodePageEntry& entry = kCodePages[static_cast<std::size_t>(number - 1)];
  console.printNumber(number);
  console.print(")");
  console.zoneAdvance();
  console.printLine(entry.name);
  console.printLine(std::string("     ") + entry.languages);
  console.printLine(std::string("Windows codepage = ") + entry.name);
  s.state.codePage = entry.codePage;
  // Stands in for chcp: from now on the console converts table text to and from UTF-8.
  console.setCodePage(s.state.codePageNumber());
  console.printLine("Active code page: " + s.state.codePage);
  console.printLine();
  return true;
}

enum class StepOutcome { select, menu };

// Shows one entry per key. "3" stops at any entry, while "4" is tested only on the key read after
// the last one; other keys move on, and running past the end returns to the menu.
StepOutcome stepThrough(Console& console) {
  std::string key;
  for (int number = 1; number <= kEntryCount; ++number) {
    console.printLine();
    printEntry(console, number);
    key = console.readKey();
    if (key == "3") return StepOutcome::select;
  }
  if (key == "4") throw ProgramEnd{0, {}};
  return StepOutcome::menu;
}

MenuResult selectedOrMenu(Session& s) {
  return selectByNumber(s) ? MenuResult::leave : MenuResult::reprint;
}

// The "4" entry spells out its return type because a lambda that only throws would otherwise be
// deduced to return void.
const std::array<MenuEntry<Session>, 4> kCodePageMenu{{
    {"1", "<1> = list of code pages for languages",
     [](Session& s) {
       s.console.printLine();
       for (int number = 1; number <= kEntryCount; ++number) printEntry(s.console, number);
       return MenuResult::reprint;
     }},
    {"2", "<2> = browse step by step list",
     [](Session& s) {
       if (stepThrough(s.console) == StepOutcome::menu) return MenuResult::reprint;
       // stepThrough does not hand on the entry it stopped at, so the number is still asked for.
       return selectedOrMenu(s);
     }},
    {"3", "<3> = select code page for language", selectedOrMenu},
    {"4", "<4> = end of program",
     [](Session&) -> MenuResult {
       throw ProgramEnd{0, {}};
     }},
}};

}  // namespace

// The table is indexed unchecked, so callers must keep `number` within 1 to kEntryCount.
std::string codePageEntryLine(int number, int consoleColumns) {
  const CodePageEntry& entry = kCodePages[static_cast<std::size_t>(number - 1)];
  // The name begins in column 8 whatever the number's width.
  std::string line = " " + std::to_string(number) + ")" + (number < 10 ? "    " : "   ");
  line += entry.name;
  // A name shorter than the others still puts the languages where theirs stand.
  if (line.size() < 15) line.resize(15, ' ');
  // The line is 7 + 12 = 19 characters long here for "Windows-1250"; "UTF-8" gives 7 + 5 = 12,
  // raised to 15.
  line += printZoneGap(static_cast<int>(line.size()), consoleColumns);
  return line + entry.languages;
}

void SelectCodePage(Session& s) {
  s.console.printLine();
  const std::vector<std::string> lines =
      menuLabels(kCodePageMenu, {"---------------------------", "Select language code", ""});
  RunMenu(printedMenu(s.console, lines), kCodePageMenu, s);
}

std::vector<MenuKey> codePageMenuKeys() {
  return menuKeys(kCodePageMenu);
}

}  // namespace vorkal
