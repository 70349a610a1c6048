#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// The start of the names of word-index programs in the working directory.
inline constexpr std::string_view kIndexProgramPrefix = "wordmill_";

/// Lists the working directory's word-index programs (files named "wordmill_*" that can be
/// run), sorted by name, into workfiles::kIndexPrograms and returns the last one of them;
/// empty when there is none. The start-up checks and the index hand-off both search so.
std::string FindIndexProgram();
/// FindIndexProgram for a caller that has listed the working directory's word-index programs
/// already (in any order).
std::string RecordIndexPrograms(std::vector<std::string> programs);
/// What says why a file "wordmill_*" of the working directory cannot serve as the word-index
/// program: "NAME is not executable (it lacks the execute permission)" for the first such
/// file by name that cannot be run; empty when there is none.
std::string UnrunnableIndexProgramNote();

}  // namespace vorkal
