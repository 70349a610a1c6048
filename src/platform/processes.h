#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorkal {

/// The number the system gives this program's process.
int currentProcessId();
/// True when a process with this number is running (or stopped) on the machine.
bool processIsRunning(int processId);

/// Removes the files `paths` in a process of its own that goes on after this one ends, and
/// returns at once; false, with nothing removed, where no such process can be started. For
/// a program about to end: the process is never waited for. It keeps none of this program's
/// open files (so no lock outlives the program).
bool removeFilesDetached(const std::vector<std::string>& paths);

/// The ending that program files carry on this system ("" here, ".exe" where programs
/// carry it).
const char* executableSuffix();

/// What a bounded run may take before the program is ended.
struct RunBounds {
  int deadlineMilliseconds = 0;         ///< the whole run's time; 0: no limit
  std::string logFile;                  ///< receives the program's standard output and error
  std::string watchedFile;              ///< a file the program writes, whose size is bounded
  std::uintmax_t watchedFileLimit = 0;  ///< the most bytes `watchedFile` may reach
};

/// The status of a bounded run that was ended for passing one of its bounds.
inline constexpr int kRunOutOfBounds = 124;

/// Outside programs, always started from an argument vector.
class Processes {
 public:
  virtual ~Processes() = default;

  /// Runs a program and waits for it. Returns its exit status, or 127 when it could not be
  /// started. `argv[0]` is looked up in the working directory first, then on PATH.
  virtual int run(const std::vector<std::string>& argv) = 0;
  /// Runs a program like run(), without the terminal: its output goes to the log file and it
  /// reads no input. It is ended when it passes a bound (kRunOutOfBounds is returned), and
  /// when a signal ends this program, which does not wait for it then.
  virtual int runBounded(const std::vector<std::string>& argv, const RunBounds& bounds) {
    (void)bounds;
    return run(argv);
  }
  /// Starts a program without waiting for it, in its own session, with `workingDirectory`
  /// as its directory and its standard streams sent to `logFile` there. Returns false when
  /// it could not be started.
  virtual bool startDetached(const std::vector<std::string>& argv,
                             const std::string& workingDirectory, const std::string& logFile) = 0;
  /// Runs the user's editor ($VISUAL, else $EDITOR, else vi) on a file and waits for it.
  /// Returns the editor's exit status; 126 or 127 when it could not be started.
  virtual int runEditor(const std::string& file) = 0;
  /// A request to end the program (TERM, HUP) that came while the editor ran, or since,
  /// waits until the edit is stored: then this ends the program as it asked. Returns when
  /// there was none.
  virtual void endIfAskedToEnd() {}
  /// Opens a directory in the file manager ($VORKAL_FILE_MANAGER, else xdg-open). Returns
  /// false when no file manager could be started: the program is missing, or it said that
  /// it found none to start (xdg-open's failure). Neither is an error of this program.
  virtual bool openFileManager(const std::string& directory) = 0;
};

}  // namespace vorkal
