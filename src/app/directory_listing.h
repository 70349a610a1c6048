#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace vorkal {

/// The working directory as the start-up probes see it: a heading line naming the directory,
/// the programs the probes look for by name, and how many lines of a listing of every file
/// would carry kProgramMark (counted up to two, all the probes ask).
///
/// Whether a file is a program takes a look at the file itself, which in a directory of
/// hundreds of thousands of files costs far more than reading the directory. So only the
/// files whose names matter are looked at, and the others only while fewer than two marked
/// lines are known.
class DirectoryListing {
 public:
  /// Lines of programs carry this mark after two blanks; the searches look for it.
  static constexpr std::string_view kProgramMark = "<program>";

  /// True for the names of programs the probes look for: a program holding `convertcp` in
  /// either case, one starting with `wordmill_`, or a name that would read as marked.
  static bool mattersByName(std::string_view name);

  /// Reads the current directory; the files for which `leaveOut` is true are no part of it,
  /// and their names are kept in leftOut().
  explicit DirectoryListing(const std::function<bool(std::string_view)>& leaveOut);

  /// Writes the heading and the lines of the programs whose names matter, sorted by name,
  /// each followed by two blanks and the mark. The failure, if any.
  std::optional<Failure> writePrograms(const std::string& path) const;

  /// Lines of the whole listing (the heading and a line for every file) holding the mark in
  /// either case; counted up to 2.
  int markedLines() const;
  /// Whether the listing holds a file line that is not blank.
  bool hasNonBlankFileLine() const { return nonBlankFileLine_; }
  /// The programs whose names start with `prefix`, in no set order.
  std::vector<std::string> programsStartingWith(std::string_view prefix) const;
  /// The names left out of the listing.
  const std::vector<std::string>& leftOut() const { return leftOut_; }
  /// The heading line.
  const std::string& heading() const { return heading_; }

 private:
  std::string heading_;
  std::vector<std::string> programs_;  ///< the programs whose names matter
  std::vector<std::string> leftOut_;
  int markedFileLines_ = 0;  ///< counted up to 2
  bool nonBlankFileLine_ = false;
};

}  // namespace vorkal
