#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/processes.h"

namespace vorkal::testing {

/// A clock that tells the same time until it is set.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime time = {2024, 3, 15, 9, 5, 7}) : time_(time) {}
  LocalTime now() const override { return time_; }
  void set(LocalTime time) { time_ = time; }

 private:
  LocalTime time_;
};

/// Outside programs for flow tests. Every call is recorded. `convertcp` is carried out
/// in-process with the library's converter; the editor runs `onEdit` on the file, when set.
class RecordingProcesses : public Processes {
 public:
  int run(const std::vector<std::string>& argv) override;
  bool startDetached(const std::vector<std::string>& argv, const std::string& workingDirectory,
                     const std::string& logFile) override;
  int runEditor(const std::string& file) override;
  bool openFileManager(const std::string& directory) override;
  /// Ends the program with status 143, as a TERM would, when `askedToEnd` is set.
  void endIfAskedToEnd() override;

  /// Each call as one line: the argument vector joined by blanks, "editor FILE",
  /// "detached ... in DIR" or "file-manager DIR".
  std::vector<std::string> calls;
  /// Called with the file name when the editor runs; returns the editor's exit status.
  std::function<int(const std::string& file)> onEdit;
  /// Set (by `onEdit`, say) when a TERM came while the editor ran.
  bool askedToEnd = false;
  /// What openFileManager() answers: whether a file manager could be started.
  bool fileManagerStarts = true;
};

/// Runs convertcp's conversion of a file in-process; returns its exit status.
int convertFile(int from, int to, const std::string& input, const std::string& output);

}  // namespace vorkal::testing
