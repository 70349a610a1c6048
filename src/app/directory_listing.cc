/*
 * Reads the current directory once for the names that matter, and a second time only if fewer than
 * two marked lines were found. The constructor gathers all the results; the other methods answer
 * from them without reading the directory again, so later changes to the files do not show.
 */
#include "app/directory_listing.h"

#include <algorithm>

#include "core/index_program.h"
#include "core/text.h"
#include "platform/files.h"

namespace vorkal {
namespace {

// Must contain kProgramMark, which readsAsMarked looks for.
constexpr std::string_view kMarkedEnd = "  <program>";
constexpr int kEnoughMarked = 2;

// Whether `text` holds `lowerPart` with letters in either case; no copy of the text, as it
// is asked of every name of the directory.
bool containsInAnyCase(std::string_view text, std::string_view lowerPart) {
  // Only the letters of `text` are lowered, so a capital in `lowerPart` would never match.
  return std::search(text.begin(), text.end(), lowerPart.begin(), lowerPart.end(),
                     [](char a, char b) { return lowerLetter(a) == b; }) != text.end();
}

bool readsAsMarked(std::string_view line) {
  return containsInAnyCase(line, DirectoryListing::kProgramMark);
}

}  // namespace

bool DirectoryListing::mattersByName(std::string_view name) {
  return name.starts_with(kIndexProgramPrefix) || containsInAnyCase(name, "convertcp") ||
         readsAsMarked(name) || trimSpaces(name).empty();
}

DirectoryListing::DirectoryListing(const std::function<bool(std::string_view)>& leaveOut)
    : heading_(" Directory of " + currentDirectory()) {
  const auto count = [this] { markedFileLines_ = std::min(markedFileLines_ + 1, kEnoughMarked); };
  forEachFile(".", [&](const std::string& name) {
    if (leaveOut(name)) {
      leftOut_.push_back(name);
      return;
    }
    if (!mattersByName(name)) {
      nonBlankFileLine_ = true;
      return;
    }
    const bool program = isExecutableFile(name);
    if (program) programs_.push_back(name);
    if (program || readsAsMarked(name)) count();
    // A blank name counts only for a program, whose line also carries the mark.
    if (program || !trimSpaces(name).empty()) nonBlankFileLine_ = true;
  });
  std::sort(programs_.begin(), programs_.end());
  if (markedFileLines_ >= kEnoughMarked) return;
  // Too few marked lines among the files that matter: any other program counts too.
  forEachFile(".", [&](const std::string& name) {
    // The file itself is examined last, once the cheaper tests have passed, and no longer after
    // two marks are known. Names that matter were counted in the first pass and would otherwise
    // count twice.
    if (markedFileLines_ < kEnoughMarked && !leaveOut(name) && !mattersByName(name) &&
        isExecutableFile(name)) {
      count();
    }
  });
}

std::optional<Failure> DirectoryListing::writePrograms(const std::string& path) const {
  AtomicFileWriter out(path, Durability::noFlush);
  out.writeLine(heading_);
  for (const auto& program : programs_) {
    out.write(program);
    out.writeLine(kMarkedEnd);
  }
  return out.commit() ? std::nullopt : out.failure();
}

int DirectoryListing::markedLines() const {
  // The heading counts too if the directory's path holds the mark; 1 + 2 is capped to 2.
  return std::min((readsAsMarked(heading_) ? 1 : 0) + markedFileLines_, kEnoughMarked);
}

// Searches only the programs kept by mattersByName, so a prefix outside its rules can miss
// existing programs.
std::vector<std::string> DirectoryListing::programsStartingWith(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const auto& program : programs_) {
    if (program.starts_with(prefix)) found.push_back(program);
  }
  return found;
}

}  // namespace vorkal
