#pragma once

#include <ostream>
#include <string>

namespace vorkal::wordmill {

/// One run of the word index.
struct IndexRun {
  /// The working directory, holding "htm_in" and receiving "htm_out".
  std::string directory = ".";
  /// The name the program was started under ("zez." + site name).
  std::string startName;
};

/// Indexes every "htm_in/*.htm" page of the run's directory into a new "htm_out": page
/// copies, word pages, search pages and the index. Prints a start line, progress at most
/// four times a second and a summary on `out`, and keeps the same lines in
/// "htm_out/index.log". Returns 0 on success; 1, with one line on `errors`, when "htm_out"
/// cannot be written, the previous "htm_out" then being kept.
int runWordIndex(const IndexRun& run, std::ostream& out, std::ostream& errors);

}  // namespace vorkal::wordmill
