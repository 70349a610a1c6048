#include "core/index_program.h"

#include <algorithm>

#include "core/text.h"
#include "core/work_files.h"
#include "platform/files.h"
#include "platform/platform_texts.h"

namespace vorkal {
namespace {

constexpr const char* kProgramListing = workfiles::kIndexPrograms;

}  // namespace

std::string FindIndexProgram() {
  std::vector<std::string> programs;
  forEachFile(".", [&programs](const std::string& name) {
    if (name.starts_with(kIndexProgramPrefix) && isExecutableFile(name)) programs.push_back(name);
  });
  return RecordIndexPrograms(std::move(programs));
}

std::string RecordIndexPrograms(std::vector<std::string> programs) {
  std::sort(programs.begin(), programs.end());
  // Made again by every search, so it does not wait for the disk.
  // The listing stays for the user; the program found is taken from the text written.
  const std::string listing = joinLines(programs);
  writeFileAtomically(kProgramListing, listing, Durability::noFlush);
  std::string program;
  for (const auto& line : textLines(listing)) program = std::string(trimSpaces(line));
  return program;
}

std::string UnrunnableIndexProgramNote() {
  std::string unrunnable;
  forEachFile(".", [&unrunnable](const std::string& name) {
    if (name.starts_with(kIndexProgramPrefix) && !isExecutableFile(name) &&
        (unrunnable.empty() || name < unrunnable)) {
      unrunnable = name;
    }
  });
  if (unrunnable.empty()) return {};
  return unrunnable + platformTexts().unrunnableIndexProgram;
}

}  // namespace vorkal
