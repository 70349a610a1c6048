#pragma once

#include <span>

namespace vorkal {

/// One check of the start-up probes: the name printed when it runs, and the rule and the
/// line printed when it fails.
struct ProbeText {
  const char* name;
  int ruleLength;
  const char* failure;
};

/// The screen texts that name this system's programs, paths and console. The Windows build
/// speaks of the console window and the .exe programs it runs; the POSIX build of its terminal,
/// its own program names and '/' paths. Each build links the one table of its system.
struct PlatformTexts {
  /// The program's file name on the information screen.
  const char* executableName;
  /// The companions named on the information screen and by the fetch's failure.
  const char* converterName;
  const char* fetcherName;
  /// What stands between the folders of a path shown to the user.
  char pathSeparator;

  /// The probe screen: the programs listed above the checks, the checks in their order
  /// (directory listing, search with heading, search, sort, converter, word index), and the
  /// hints that follow a failure.
  const char* probedPrograms;
  std::span<const ProbeText> probes;
  const char* listingHint;
  const char* sortHint;
  const char* companionHint;
  /// Follows the name of a wordmill_* that is there but cannot be run.
  const char* unrunnableIndexProgram;

  /// The notes' advice on the console's font and size, between their first two rules.
  std::span<const char* const> displayAdvice;

  /// The index hand-off's results: the program, its folder, where the index is.
  const char* indexProgramLine;
  const char* indexFolderLine;
  const char* indexResultLine;

  /// The parts of --help that differ by system.
  const char* helpUsage;
  const char* helpStart;
  const char* helpEditorDefault;
  const char* helpFileManagerDefault;
  const char* helpExitStatus;
  const char* helpMore;
};

/// The texts of the system this build runs on.
const PlatformTexts& platformTexts();

}  // namespace vorkal
