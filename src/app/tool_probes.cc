#include "app/tool_probes.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/key_menu_loop.h"
#include "core/settings.h"
#include "core/text.h"
#include "editing/index_hand_off.h"
#include "platform/files.h"

namespace vorkal {
namespace {

constexpr const char* kListing = "check_01.txt";
constexpr const char* kFound = "check_02.txt";
// Listing lines of files that can be run carry this mark, which the searches look for.
constexpr const char* kProgramMark = "<program>";

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

void writeLines(const std::string& path, const std::vector<std::string>& lines) {
  writeFileAtomically(path, joinLines(lines));  // a failed write shows as a short count
}

void removeCheckFiles() {
  for (const auto& name : listFiles(".")) {
    if (name.starts_with("check_") && name.ends_with(".txt")) removeFile(name);
  }
}

// The working directory as a listing: a heading line, then one line per file, sorted by
// name, programs marked. `programsOnly` leaves out the other files.
std::vector<std::string> directoryListing(bool programsOnly) {
  auto names = listFiles(".");
  std::sort(names.begin(), names.end());
  std::vector<std::string> lines{" Directory of " + currentDirectory()};
  for (const auto& name : names) {
    const bool program = isExecutableFile(name);
    if (program) {
      lines.push_back(name + "  " + kProgramMark);
    } else if (!programsOnly) {
      lines.push_back(name);
    }
  }
  return lines;
}

// Searches a file for lines holding `text` in any case; `withHeading` puts the heading
// line naming the searched file first, as `find` does.
std::vector<std::string> searchFile(const std::string& path, const std::string& text,
                                    bool withHeading) {
  std::vector<std::string> found;
  if (withHeading) found.push_back("---------- " + path);
  for (const auto& line : readLines(path)) {
    if (contains(lowerAscii(line), lowerAscii(text))) found.push_back(line);
  }
  return found;
}

bool commandsRun() {
  writeLines(kListing, directoryListing(false));
  return nonBlankLineCount(kListing) >= 1;
}

bool searchWorks(bool withHeading) {
  removeCheckFiles();
  writeLines(kListing, directoryListing(false));
  writeLines(kFound, searchFile(kListing, kProgramMark, withHeading));
  return nonBlankLineCount(kFound) >= 2;
}

bool sortWorks() {
  removeCheckFiles();
  writeLines(kListing, directoryListing(false));
  auto lines = readLines(kListing);
  std::sort(lines.begin(), lines.end());
  writeLines(kFound, lines);
  return nonBlankLineCount(kFound) >= 2;
}

bool converterPresent() {
  removeCheckFiles();
  writeLines(kListing, directoryListing(true));
  writeLines(kFound, searchFile(kListing, "convertcp", true));
  return nonBlankLineCount(kFound) >= 2;
}

bool indexProgramPresent() {
  return !FindIndexProgram().empty();
}

struct Probe {
  const char* name;
  std::function<bool()> passes;
  std::vector<std::string> failureLines;
};

}  // namespace

int nonBlankLineCount(const std::string& path) {
  int count = 0;
  for (const auto& line : readLines(path)) {
    if (!trimSpaces(line).empty()) ++count;
  }
  return count;
}

void ProbeTools(Session& s) {
  Console& console = s.console;
  const std::string pathHint = "The system path to the program is most likely to be configured.";
  const std::string archiveHint = "Check the contents of the txt-vorkal.7z file.";
  const Probe probes[] = {
      {"cmd", commandsRun, {std::string(20, '-'), "Checking for cmd.exe", pathHint}},
      {"find",
       [] { return searchWorks(true); },
       {std::string(21, '-'), "Checking for find.exe", pathHint}},
      {"findstr",
       [] { return searchWorks(false); },
       {std::string(24, '-'), "Checking for findstr.exe", pathHint}},
      {"sort",
       sortWorks,
       {std::string(21, '-'), "Checking for sort.exe",
        "It is probably necessary to set the system path to the program."}},
      {"convertcp",
       converterPresent,
       {std::string(21, '-'), "Checking for convertcp.exe!", archiveHint}},
      {"wordmill*.exe",
       indexProgramPresent,
       {std::string(25, '-'), "Checking for wordmill*.exe", archiveHint}},
  };
  console.printLine("----------------------------");
  console.printLine("Checking the accessibility of some urgently needed programs:");
  console.printLine(
      "cmd.exe, find.exe, findstr.exe, sort.exe, convertcp.exe, wget.exe, wordmill*.exe");
  console.printLine();
  bool first = true;
  for (const auto& probe : probes) {
    if (!first) console.printLine();
    first = false;
    console.printLine(probe.name);
    if (std::string(probe.name) == "convertcp") {
      console.printLine(std::string("info: ") + settings::kConvertcpPage);
    }
    if (!probe.passes()) {
      for (const auto& line : probe.failureLines) console.printLine(line);
      ContinueAndEnd(console);
    }
  }
}

}  // namespace vorkal
