/*
 * Asks on the console for a table name, a number of columns and their names, then writes a
 * two-line, semicolon-separated file from the answers. CreateTable runs the outer menu, whose key
 * "1" calls createOnce; the Outcome it returns decides whether the repeat question follows. Every
 * answer is collected before the file is written, so giving up at an earlier step leaves the disk
 * as it was. The text helpers after the first unnamed namespace use neither console nor file.
 */
#include "tables/new_table.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/file_names.h"
#include "core/text.h"
#include "model/cell_text.h"
#include "platform/files.h"
#include "ui/kept_answer.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace vorkal {
namespace {

constexpr const char* kSeparator = "---------------------------";

// A refused replacement gives creationMenu, which goes straight back to the menu. A wrong name, a
// wrong count, a failed write and a finished table all give closingMenu, which asks about
// repeating first.
enum class Outcome { creationMenu, closingMenu };

// Lists the table file as a directory listing would, then a blank line; returns true when
// the file exists.
bool listExistingTable(Console& console, const std::string& fileName, int codePage) {
  const bool exists = fileExists(fileName);
  if (exists) {
    // A time or size that cannot be read is listed as a default LocalTime or as 0, and the table
    // still counts as existing.
    console.printLine(listingEntry(fileModified(fileName).value_or(LocalTime{}),
                                   fileSize(fileName).value_or(0),
                                   shownFileName(fileName, codePage)));
  }
  console.printLine();
  return exists;
}

// A yes-or-no question: every key answers it, "2" yes.
const std::array<MenuEntry<bool>, 2> kReplaceMenu{{
    {"1\r", "<1> or <Enter> exit", [](bool&) { return MenuResult::leave; }},
    {"2", "<2> delete table and create new",
     [](bool& yes) { return yes = true, MenuResult::leave; }},
}};

// Returns true when the user wants the existing table replaced.
bool confirmReplace(Console& console) {
  console.printLine(kSeparator);
  console.printLine("table already exists");
  bool replace = false;
  RunMenu(printedMenu(console, menuLabels(kReplaceMenu, {""}), true), kReplaceMenu, replace);
  return replace;
}

std::vector<std::string> askColumnNames(Console& console, int count, int codePage) {
  console.printLine();
  std::vector<std::string> names;
  // Names are asked in column order, and an empty answer still adds an element, so the result
  // holds exactly `count` names.
  for (int k = 1; k <= count; ++k) {
    names.push_back(
        headerColumnName(promptKeptText(console, consoleNumber(k) + " column name = ", codePage)));
  }
  return names;
}

Outcome createOnce(Console& console, int codePage) {
  console.printLine(kSeparator);
  // Typed in the code page, a file name in the system's text.
  const std::string fileName = newTableFileName(fileNameOfTyped(
      promptKeptText(console, "new table name (without .csv extension) = ", codePage), codePage));
  if (fileName.empty()) {
    console.printLine("table name is wrong");
    return Outcome::closingMenu;
  }
  // The listing comes first because its result decides whether the question is needed: a new name
  // goes on without one.
  if (listExistingTable(console, fileName, codePage) && !confirmReplace(console)) {
    return Outcome::creationMenu;
  }
  console.printLine("new table = " + shownFileName(fileName, codePage));
  console.printLine();
  const int count = promptNumber(console, "number of columns = ");
  // Without a column the file would be two empty lines, so zero and negative counts stop here.
  if (count < 1) {
    console.printLine("number of columns is wrong");
    return Outcome::closingMenu;
  }
  // The column names are asked while the argument is being built, before the write begins, so an
  // existing table stays untouched while the user types.
  const auto failure =
      writeFileAtomically(fileName, newTableText(askColumnNames(console, count, codePage)));
  if (failure) {
    console.printLine("table could not be written: " + shownFileName(failure->detail, codePage));
  }
  return Outcome::closingMenu;
}

const std::array<MenuEntry<bool>, 2> kRepeatMenu{{
    {"1", "<1> repeat", [](bool& repeat) { return repeat = true, MenuResult::leave; }},
    {"2", "<2> exit, continue", [](bool&) { return MenuResult::leave; }},
}};

// Returns true when the user wants to create another table.
bool repeatCreation(Console& console) {
  console.printLine(kSeparator);
  console.printLine("create table");
  bool repeat = false;
  // This menu is not one-key: other keys are read past until "1" or "2" is pressed.
  RunMenu(printedMenu(console, menuLabels(kRepeatMenu, {""})), kRepeatMenu, repeat);
  return repeat;
}

}  // namespace

// The name is checked before the extension is added: " Plan " becomes "plan" and then "plan.csv".
std::string newTableFileName(std::string_view typedName) {
  const std::string name(trimSpaces(lowerAscii(typedName)));
  // The name must stay a plain file of the working directory.
  if (!isPlainFileName(name)) return {};
  return name + ".csv";
}

std::string headerColumnName(std::string_view typed) {
  // A ";" left in a name would split it into two columns, since newTableText joins the names with
  // that character.
  return cellText(typed, {.semicolons = true, .quotes = false, .emptyAsBlank = true});
}

std::string newTableText(const std::vector<std::string>& columnNames) {
  std::string header;
  std::string blankRow;
  for (std::size_t k = 0; k < columnNames.size(); ++k) {
    // The separator goes before each column but the first, keeping both lines at the same number
    // of cells: "a" and "b" give "a;b" above " ; ".
    if (k > 0) {
      header += ';';
      blankRow += ';';
    }
    header += columnNames[k];
    blankRow += ' ';
  }
  return header + "\r\n" + blankRow + "\r\n";
}

std::string listingEntry(const LocalTime& modified, std::uintmax_t size, std::string_view name) {
  // A stamp with a four-digit year takes 19 characters and the terminator; snprintf cuts anything
  // longer to fit the buffer.
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d  %02d:%02d  ", modified.year, modified.month,
                modified.day, modified.hour, modified.minute);
  return stamp + std::to_string(size) + " " + std::string(name);
}

namespace {

const std::array<MenuEntry<Session>, 2> kNewTableMenu{{
    {"1", "<1> creating a table (*.csv format)",
     [](Session& s) {
       // The repeat question is asked only after closingMenu. Answering "1" there reprints this
       // menu rather than starting another table at once.
       const bool closed = createOnce(s.console, s.state.codePageNumber()) == Outcome::closingMenu;
       return closed && !repeatCreation(s.console) ? MenuResult::leave : MenuResult::reprint;
     }},
    {"8", "<8> exit", [](Session&) { return MenuResult::leave; }},
}};

}  // namespace

void CreateTable(Session& s) {
  Console& console = s.console;
  console.printLine();
  const std::vector<std::string> lines = menuLabels(kNewTableMenu, {kSeparator});
  RunMenu(printedMenu(console, lines), kNewTableMenu, s);
}

std::vector<MenuKey> newTableMenuKeys() {
  return menuKeys(kNewTableMenu);
}

}  // namespace vorkal
