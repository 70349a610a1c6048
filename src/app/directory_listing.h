#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// The working directory as the start-up probes list it: a heading line naming the
/// directory, then one line per file, programs marked with kProgramMark after two blanks.
///
/// The directory is read once; its names are kept in one block of text, so that a directory
/// of hundreds of thousands of files lists in a few megabytes and a single pass over it.
class DirectoryListing {
 public:
  /// Listing lines of files that can be run carry this mark, which the searches look for.
  static constexpr std::string_view kProgramMark = "<program>";

  /// Reads the current directory.
  DirectoryListing();

  /// Writes the heading and the lines sorted by file name; `programsOnly` leaves out the
  /// other files. The failure reason, or an empty text.
  std::string writeByName(const std::string& path, bool programsOnly);
  /// Writes every line, the heading included, sorted as text (byte values compared
  /// unsigned). The failure reason, or an empty text.
  std::string writeSortedLines(const std::string& path);

  /// The heading line.
  const std::string& heading() const { return heading_; }

 private:
  std::string_view name(std::uint32_t entry) const;
  bool isProgram(std::uint32_t entry) const { return names_[entry - 2] != 0; }
  void sortByName();

  std::string heading_;
  /// Every name as a flag byte (a program or not), its length in a byte (a file name holds
  /// at most 255 bytes) and its bytes.
  std::string names_;
  /// Where each name starts in names_.
  std::vector<std::uint32_t> entries_;
  bool byName_ = false;  ///< whether entries_ are in the order of their names
};

/// True when line `a` (the two parts read as one) comes before line `b` as text: byte
/// values compared unsigned, a beginning before the whole line.
bool lineLess(std::string_view aName, std::string_view aRest, std::string_view bName,
              std::string_view bRest);

}  // namespace vorkal
