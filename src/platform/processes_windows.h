#pragma once

#include "platform/processes.h"

namespace vorkal {

/// Outside programs on Windows, started with CreateProcessW on a command line whose every
/// argument is quoted as the C library splits it again; no command interpreter sees them.
/// The editor's setting is a command line of its own, to which the file is added as one
/// quoted argument.
class WindowsProcesses : public Processes {
 public:
  int run(const std::vector<std::string>& argv) override;
  /// The program runs in a job that ends with this program, or when it passes a bound.
  int runBounded(const std::vector<std::string>& argv, const RunBounds& bounds) override;
  bool startDetached(const std::vector<std::string>& argv, const std::string& workingDirectory,
                     const std::string& logFile) override;
  int runEditor(const std::string& file) override;
  bool openFileManager(const std::string& directory) override;
};

}  // namespace vorkal
