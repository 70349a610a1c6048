/*
 * Starts real child processes through PosixProcesses in a temporary working directory and reads
 * back the files they leave. Small shell scripts stand in as tool, editor, file manager or
 * detached program and log the directory and arguments they received, which shows whether an
 * argument was split or expanded on its way. ScopedVariable selects the programs through the
 * environment and puts the old values back. A detached program is not waited for by the call that
 * starts it, so its tests poll for its files with a time limit.
 */
#include "platform/processes_posix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/byte_reader.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

namespace fs = std::filesystem;

// A program that writes its working directory and its arguments, one per line, into `log`.
void writeLoggingProgram(const std::string& path, const std::string& log, int exitCode = 0) {
  // The braces let one redirection take both pwd and the loop, and the quoted "$@" keeps "a b" on
  // one line. The log path stands in single quotes, so it must not contain one itself.
  writeFile(path, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + log +
                      "'\nexit " + std::to_string(exitCode) + "\n");
  fs::permissions(path, fs::perms::owner_all);
}

// Sets an environment variable for the object's life.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied before setenv runs, because a later change of the environment may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable, while "" sets it to an empty string; the editor test
    // needs that difference.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  // Empty when the variable was not set, so the destructor removes it instead of leaving an empty
  // one behind.
  std::optional<std::string> old_;
};

TEST(PosixProcesses, RunsAProgramOfTheWorkingDirectory) {
  ScopedWorkDir workDir;
  writeLoggingProgram("tool", workDir.path() + "/log.txt", 7);
  PosixProcesses processes;
  // A shell on the way would expand $HOME, drop the quotes and cut the argument at the semicolon.
  EXPECT_EQ(processes.run({"tool", "a b", "\"q\" $HOME;x"}), 7);
  EXPECT_EQ(fileText("log.txt"), workDir.path() + "\na b\n\"q\" $HOME;x\n");
  // 127 is the status shells use for a command that was not found; an empty command gives it too.
  EXPECT_EQ(processes.run({"no_such_program_here"}), 127);
  EXPECT_EQ(processes.run({}), 127);
  EXPECT_EQ(processes.run({"true"}), 0);  // from PATH
}

TEST(PosixProcesses, EditorGetsTheFileAsOneArgument) {
  ScopedWorkDir workDir;
  writeLoggingProgram("visual editor", workDir.path() + "/visual.txt");
  writeLoggingProgram("editor", workDir.path() + "/editor.txt", 3);
  // If a shell ever expanded this name, touch would create the file "hacked", whose absence is
  // checked at the end.
  const std::string file = "cell edit $(touch hacked) \"x\".txt";
  PosixProcesses processes;
  {
    // The program's name contains a space, so the value only works if its quotes are honoured when
    // it is split into words.
    ScopedVariable visual("VISUAL", "'./visual editor'");
    ScopedVariable editor("EDITOR", "./editor");
    EXPECT_EQ(processes.runEditor(file), 0);
  }
  // An empty or blank VISUAL counts as not set: the status 3 shows that EDITOR ran instead.
  for (const char* unset : {"", "  \t"}) {
    ScopedVariable visual("VISUAL", unset);
    ScopedVariable editor("EDITOR", "./editor");
    EXPECT_EQ(processes.runEditor(file), 3);
  }
  EXPECT_EQ(fileText("visual.txt"), workDir.path() + "\n" + file + "\n");
  EXPECT_EQ(fileText("editor.txt"), workDir.path() + "\n" + file + "\n");
  EXPECT_FALSE(fs::exists("hacked"));
}

TEST(PosixProcesses, FileManagerGetsTheDirectory) {
  ScopedWorkDir workDir;
  writeLoggingProgram("manager", workDir.path() + "/manager.txt");
  PosixProcesses processes;
  {
    ScopedVariable manager("VORKAL_FILE_MANAGER", (workDir.path() + "/manager").c_str());
    processes.openFileManager(workDir.path());
  }
  // Read right after the call, so the test relies on openFileManager returning only when the
  // program has finished.
  EXPECT_EQ(fileText("manager.txt"), workDir.path() + "\n" + workDir.path() + "\n");
  ScopedVariable missing("VORKAL_FILE_MANAGER", "/no/such/manager");
  processes.openFileManager(workDir.path());  // a missing program is no error
}

TEST(PosixProcesses, StartsADetachedProgram) {
  ScopedWorkDir workDir;
  fs::create_directory("wordmill");
  writeLoggingProgram("wordmill_index", workDir.path() + "/wordmill/started.txt");
  PosixProcesses processes;
  // The program's path is absolute because it starts inside "wordmill"; the log file's name is
  // taken relative to that directory as well.
  ASSERT_TRUE(processes.startDetached({workDir.path() + "/wordmill_index", "go"}, "wordmill",
                                      "wordmill.log"));
  // The program runs on its own: wait for its mark, but not for ever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits for the last line rather than for the file, since the shell creates the file before
  // anything is written to it.
  while (fileText("wordmill/started.txt").find("go\n") == std::string::npos &&
         std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(fileText("wordmill/started.txt"), workDir.path() + "/wordmill\ngo\n");
  EXPECT_TRUE(fs::exists("wordmill/wordmill.log"));
  EXPECT_FALSE(processes.startDetached({"/no/such/program"}, "wordmill", "wordmill.log"));
  EXPECT_FALSE(processes.startDetached({"wordmill_index"}, "no such dir", "wordmill.log"));
  EXPECT_FALSE(processes.startDetached({}, "wordmill", "wordmill.log"));
}

// The content of a file that another process writes, once it is there; waits, but not for ever.
std::string awaitFile(const std::string& path) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Existence is enough only for a file that appears complete, as the lister's does through mv.
  while (!fs::exists(path) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fileText(path);
}

// The descriptors from 3 up in a listing of "ls -l /proc/self/fd" that lead into `directory`.
std::vector<std::string> descriptorsInto(const std::string& listing, const std::string& directory) {
  std::vector<std::string> found;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    const auto arrow = line.find(" -> ");
    // Skips lines that name no descriptor, such as the total that ls prints first.
    if (arrow == std::string::npos) continue;
    // In "12:00 3 -> /tmp/x" the last space before the arrow precedes the 3, so the number is 3,
    // and the target starts four characters after the arrow's leading space.
    const auto numberStart = line.rfind(' ', arrow - 1) + 1;
    const int fd = std::stoi(line.substr(numberStart, arrow - numberStart));
    const std::string target = line.substr(arrow + 4);
    // Descriptors 0 to 2 may rightly lead into the directory, as the lister's own redirected
    // output does. Searching backwards from position 0 can match only at the start, so this is a
    // prefix test.
    if (fd >= 3 && target.rfind(directory, 0) == 0) found.push_back(line.substr(numberStart));
  }
  return found;
}

TEST(PosixProcesses, StartedProgramsInheritNoOpenFiles) {
  ScopedWorkDir workDir;
  fs::create_directory("wordmill");
  writeFile("wrk_01.txt", "a\r\n");
  writeFile("table.csv", "a;b\r\n");
  // Lists its own open descriptors, then puts the listing in place under the name it is given.
  writeFile("lister", "#!/bin/sh\nls -l /proc/self/fd > '" + workDir.path() +
                          "/listing.part'\nmv '" + workDir.path() + "/listing.part' \"$1\"\n");
  fs::permissions("lister", fs::perms::owner_all);
  const std::string lister = workDir.path() + "/lister";

  PosixProcesses processes;
  ScopedVariable visual("VISUAL", ("'" + lister + "'").c_str());
  ScopedVariable manager("VORKAL_FILE_MANAGER", lister.c_str());
  // Each entry reaches the lister by another way of starting a program and passes the output path
  // as its argument.
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> starts = {
      {"run",
       [&](const std::string& out) {
         processes.run({lister, out});
       }},
      {"editor", [&](const std::string& out) { processes.runEditor(out); }},
      {"file manager", [&](const std::string& out) { processes.openFileManager(out); }},
      {"detached",
       [&](const std::string& out) {
         processes.startDetached({lister, out}, "wordmill", "wordmill.log");
       }},
  };
  // These three must stay open through the loop: they are the descriptors that a child could
  // inherit, and all belong to files in the working directory, which the filter looks for.
  LineReader workTable("wrk_01.txt");
  ByteReader table("table.csv");
  AtomicFileWriter pending("result.csv");
  // With a file that failed to open there would be nothing to inherit, and the test would pass
  // without proving anything.
  ASSERT_TRUE(workTable.isOpen() && table.isOpen());
  for (const auto& [name, start] : starts) {
    const std::string out = workDir.path() + "/fds " + name + ".txt";
    start(out);
    const std::string listing = awaitFile(out);
    // An empty listing would also contain no inherited descriptors, so it must be ruled out first.
    EXPECT_NE(listing, "") << name;
    EXPECT_EQ(descriptorsInto(listing, workDir.path()), std::vector<std::string>{}) << name;
  }
}

}  // namespace
}  // namespace vorkal
