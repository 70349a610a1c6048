#pragma once

#include "platform/processes.h"

namespace vorkal {

/// Outside programs on Linux, started with posix_spawn / fork and exec, never through a
/// shell, except the editor, which is run as git runs it: sh -c '<editor> "$1"' sh FILE.
class PosixProcesses : public Processes {
 public:
  int run(const std::vector<std::string>& argv) override;
  int runBounded(const std::vector<std::string>& argv, const RunBounds& bounds) override;
  bool startDetached(const std::vector<std::string>& argv, const std::string& workingDirectory,
                     const std::string& logFile) override;
  int runEditor(const std::string& file) override;
  void endIfAskedToEnd() override;
  bool openFileManager(const std::string& directory) override;
};

}  // namespace vorkal
