#include "tables/table_chooser.h"

#include <algorithm>
#include <array>

#include "core/file_names.h"
#include "core/text.h"
#include "core/work_files.h"
#include "model/table_loading.h"
#include "platform/files.h"
#include "tables/listing_sort.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace vorkal {
namespace {

constexpr const char* kSeparator = "---------------------------";
using workfiles::kRawListing;
using workfiles::kSortedListing;
constexpr const char* kEntries = workfiles::kListingEntries;
constexpr const char* kAnyKeyToEnd = "any key to continue and end";

// The last screen of a chooser that cannot go on: the program ends after a key.
void anyKeyToEnd(Console& console) {
  console.printLine(kAnyKeyToEnd);
  console.readKey();
}

// Without its work files the chooser cannot go on; an old listing must not stand in.
// Returns true when it cannot.
bool failedToWrite(Console& console, const std::optional<Failure>& failure) {
  if (!failure) return false;
  console.printLine("table list could not be written: " + failure->detail);
  anyKeyToEnd(console);
  return true;
}

// The listing files are made again on every visit of the chooser, so they do not wait for
// the disk.

// Takes the place of "dir /b *.<extension> > f_03.txt": the bare names, one a line. The same
// reading of the directory finds the chunk files of an earlier sort, which are removed.
std::optional<Failure> writeRawListing(const std::string& extension) {
  AtomicFileWriter out(kRawListing, Durability::noFlush);
  std::vector<std::string> oldChunks;
  forEachFile(".", [&](const std::string& name) {
    // A name holding a line break cannot be one line of the listing.
    if (hasExtension(name, extension) && name.find_first_of("\r\n") == std::string::npos) {
      out.writeLine(name);
    }
    if (isChunkFileName(name)) oldChunks.push_back(name);
  });
  for (const auto& name : oldChunks) removeFile(name);
  return out.commit() ? std::nullopt : out.failure();
}

std::optional<Failure> writeEntryList(const std::string& extension) {
  LineReader sorted(kSortedListing);
  AtomicFileWriter out(kEntries, Durability::noFlush);
  std::string line;
  while (sorted.next(line)) {
    std::transform(line.begin(), line.end(), line.begin(), lowerLetter);
    if (contains(line, extension)) out.writeLine(line);
  }
  return out.commit() ? std::nullopt : out.failure();
}

// Returns the number of entries; nullopt when the chooser cannot go on (the program ends).
std::optional<int> buildEntryList(Console& console, const std::string& extension) {
  if (failedToWrite(console, writeRawListing(extension))) return std::nullopt;
  if (countLines(kRawListing) == 0) {
    console.printLine(kSeparator);
    console.printLine("There are no *.CSV files in this directory");
    console.printLine();
    console.printLine(kSeparator);
    anyKeyToEnd(console);
    return std::nullopt;
  }
  if (!SortListingWithoutOldChunks(console, kRawListing, kSortedListing)) return std::nullopt;
  if (failedToWrite(console, writeEntryList(extension))) return std::nullopt;
  return static_cast<int>(countLines(kEntries));
}

// The entries are file names, in the system's text: shown in the console's code page, each
// still opens its own file.
void printEntriesFrom(Console& console, LineReader& entries, int number, int codePage) {
  std::string entry;
  for (; entries.next(entry); ++number) {
    console.printLine(entryLine(number, shownFileName(entry, codePage)));
  }
}

void stepListing(Console& console, int codePage) {
  console.printLine(kSeparator);
  const int start = std::max(1, promptNumber(console, "table/file entry start = "));
  LineReader entries(kEntries);
  std::string entry;
  for (int number = 1; entries.next(entry); ++number) {
    if (number < start) continue;
    console.printLine();
    console.printLine(entryLine(number, shownFileName(entry, codePage)));
    console.printLine("<...> any key to continue,  <3> print all remaining,  <8> exit");
    const std::string key = console.readKey();
    if (key == "3") printEntriesFrom(console, entries, number + 1, codePage);
    if (key == "3" || key == "8") return;
  }
}

struct Entry {
  std::string name;
  int duplicate = 0;  ///< how many earlier entries read the same
};

Entry entryAt(int wanted) {
  LineReader entries(kEntries);
  std::string line;
  std::vector<std::string> earlier;
  for (int number = 1; entries.next(line); ++number) {
    if (number == wanted) {
      return {line, static_cast<int>(std::count(earlier.begin(), earlier.end(), line))};
    }
    earlier.push_back(line);
  }
  return {};
}

// Returns true when an entry was chosen, into `choice`.
bool selectEntry(Console& console, int count, TableChoice& choice) {
  console.printLine(kSeparator);
  const int number = promptNumber(console, "selected table/file number = ");
  console.printLine(kSeparator);
  if (number < 1 || number > count) return false;
  const Entry entry = entryAt(number);
  choice.table = entry.name;
  // Names that differ only in case are listed alike; each entry still opens its own file.
  choice.file = resolveTableFile(entry.name, entry.duplicate);
  return true;
}

// The chooser's menu works on the session and the count of listed entries; it leaves with
// `choice`.
struct ChooserMenu {
  Session& s;
  int count;
  TableChoice choice;
};

const std::array<MenuEntry<ChooserMenu>, 4> kChooserMenu{{
    {"1", "<1> table/file list",
     [](ChooserMenu& menu) {
       LineReader entries(kEntries);
       printEntriesFrom(menu.s.console, entries, 1, menu.s.state.codePageNumber());
       return MenuResult::reprint;
     }},
    {"2", "<2> step-by-step listing",
     [](ChooserMenu& menu) {
       stepListing(menu.s.console, menu.s.state.codePageNumber());
       return MenuResult::reprint;
     }},
    {"3", "<3> table/file selection",
     [](ChooserMenu& menu) {
       return selectEntry(menu.s.console, menu.count, menu.choice) ? MenuResult::leave
                                                                   : MenuResult::reprint;
     }},
    {"8", "<8> exit",
     [](ChooserMenu& menu) {
       menu.choice = {};
       menu.s.console.clearScreen();
       return MenuResult::leave;
     }},
}};

}  // namespace

bool hasExtension(std::string_view name, std::string_view extension) {
  // Asked of every name of the directory: compared in place, without copies.
  if (name.size() < extension.size() + 1) return false;
  const std::string_view suffix = name.substr(name.size() - extension.size());
  return name[name.size() - extension.size() - 1] == '.' &&
         std::equal(suffix.begin(), suffix.end(), extension.begin(),
                    [](char a, char b) { return lowerLetter(a) == lowerLetter(b); });
}

std::string entryLine(int number, std::string_view entry) {
  const int blanks = number < 10 ? 8 : number < 100 ? 7 : number < 1000 ? 6 : 5;
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::to_string(number) + "  " +
         shownText(entry);
}

namespace {

TableChoice ending() {
  TableChoice choice;
  choice.end = true;
  return choice;
}

}  // namespace

TableChoice ChooseTable(Session& s, const std::string& extension) {
  Console& console = s.console;
  const std::optional<int> count = buildEntryList(console, extension);
  if (!count) return ending();
  if (*count == 0) {
    console.printLine(kSeparator);
    console.printLine("in this directory no *." + extension + " files");
    anyKeyToEnd(console);
    return ending();
  }
  ChooserMenu menu{s, *count, {}};
  const std::vector<std::string> lines = menuLabels(kChooserMenu, {kSeparator});
  RunMenu(printedMenu(console, lines), kChooserMenu, menu);
  return menu.choice;
}

std::vector<MenuKey> chooserMenuKeys() {
  return menuKeys(kChooserMenu);
}

}  // namespace vorkal
