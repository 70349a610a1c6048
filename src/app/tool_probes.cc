#include "app/tool_probes.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "app/directory_listing.h"
#include "app/program_end.h"
#include "core/index_program.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/work_files.h"
#include "model/version_history.h"
#include "platform/files.h"
#include "platform/platform_texts.h"
#include "platform/temporary_files.h"

namespace vorkal {
namespace {

constexpr const char* kListing = workfiles::kProbeListing;
constexpr const char* kFound = workfiles::kProbeFound;

// The check files are made again by every start: they do not wait for the disk.
constexpr Durability kCheckFiles = Durability::noFlush;

bool isCheckFile(std::string_view name) {
  return name.starts_with(workfiles::kProbePrefix) && name.ends_with(workfiles::kProbeExtension);
}

// The probes write no other check files than these.
void removeCheckFiles() {
  removeFile(kListing);
  removeFile(kFound);
}

// Writes the lines of a file that hold `text` in any case into kFound; `withHeading` puts
// the heading line naming the searched file first, as `find` does. A failed write shows as
// a short count.
void searchFile(const std::string& path, const std::string& text, bool withHeading) {
  AtomicFileWriter out(kFound, kCheckFiles);
  if (withHeading) out.writeLine("---------- " + path);
  const std::string wanted = lowerAscii(text);
  LineReader in(path);
  for (std::string line; in.next(line);) {
    if (contains(lowerAscii(line), wanted)) out.writeLine(line);
  }
  out.commit();
}

// The probes share one reading of the directory, which in a directory of many files costs
// far more than anything they do with it. The searches and the sort of the whole listing
// are answered from what the reading counted: their files are removed by the next probe
// anyway.
bool commandsRun(const DirectoryListing& listing) {
  listing.writePrograms(kListing);  // a failed write shows as a short count
  return nonBlankLineCount(kListing) >= 1;
}

// `find` prints the heading line and the marked lines; `findstr` only the marked lines.
bool searchWorks(const DirectoryListing& listing, bool withHeading) {
  removeCheckFiles();
  return (withHeading ? 1 : 0) + listing.markedLines() >= 2;
}

// The sorted listing: the heading and a line per file.
bool sortWorks(const DirectoryListing& listing) {
  removeCheckFiles();
  return listing.hasNonBlankFileLine();
}

bool converterPresent(const DirectoryListing& listing) {
  removeCheckFiles();
  listing.writePrograms(kListing);
  searchFile(kListing, "convertcp", true);
  return nonBlankLineCount(kFound) >= 2;
}

bool indexProgramPresent(const DirectoryListing& listing) {
  return !RecordIndexPrograms(listing.programsStartingWith(kIndexProgramPrefix)).empty();
}

struct Probe {
  const ProbeText& text;
  std::function<bool(const DirectoryListing&)> passes;
  const char* hint;
};

}  // namespace

int nonBlankLineCount(const std::string& path) {
  int count = 0;
  LineReader in(path);
  for (std::string line; in.next(line);) {
    if (!trimSpaces(line).empty()) ++count;
  }
  return count;
}

void ProbeTools(Session& s) {
  Console& console = s.console;
  const PlatformTexts& texts = platformTexts();
  const auto& text = texts.probes;
  const Probe probes[] = {
      {text[0], commandsRun, texts.listingHint},
      {text[1], [](const DirectoryListing& listing) { return searchWorks(listing, true); },
       texts.listingHint},
      {text[2], [](const DirectoryListing& listing) { return searchWorks(listing, false); },
       texts.listingHint},
      {text[3], sortWorks, texts.sortHint},
      {text[4], converterPresent, texts.companionHint},
      {text[5], indexProgramPresent, texts.companionHint},
  };
  console.printLine("----------------------------");
  console.printLine("Checking the accessibility of some urgently needed programs:");
  console.printLine(texts.probedPrograms);
  console.printLine();
  // The check files of an earlier start are no part of the directory, nor the temporaries
  // and the versions kept for undo of a run that was killed.
  const DirectoryListing listing([](std::string_view name) {
    return isCheckFile(name) || isStaleTemporary(".", name) || isKeptVersionFile(name);
  });
  for (const auto& name : listing.leftOut()) removeFile(name);
  bool first = true;
  for (const auto& probe : probes) {
    if (!first) console.printLine();
    first = false;
    console.printLine(probe.text.name);
    if (&probe == &probes[4]) {
      console.printLine(std::string("info: ") + settings::kConvertcpPage);
    }
    if (!probe.passes(listing)) {
      console.printLine(std::string(static_cast<std::size_t>(probe.text.ruleLength), '-'));
      console.printLine(probe.text.failure);
      console.printLine(probe.hint);
      // A word-index program that is there but cannot be run is named.
      const bool indexProbe = &probe == &probes[std::size(probes) - 1];
      if (const auto note = indexProbe ? UnrunnableIndexProgramNote() : std::string();
          !note.empty()) {
        console.printLine(shownText(note) + ".");
      }
      ContinueAndEnd(console);
    }
  }
}

}  // namespace vorkal
