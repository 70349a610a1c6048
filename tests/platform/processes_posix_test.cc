#include "platform/processes_posix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace vorkal {
namespace {

using testing::fileText;
using testing::ScopedWorkDir;
using testing::writeFile;

namespace fs = std::filesystem;

// A program that writes its working directory and its arguments, one per line, into `log`.
void writeLoggingProgram(const std::string& path, const std::string& log, int exitCode = 0) {
  writeFile(path, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + log +
                      "'\nexit " + std::to_string(exitCode) + "\n");
  fs::permissions(path, fs::perms::owner_all);
}

// Sets an environment variable for the object's life.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PosixProcesses, RunsAProgramOfTheWorkingDirectory) {
  ScopedWorkDir workDir;
  writeLoggingProgram("tool", workDir.path() + "/log.txt", 7);
  PosixProcesses processes;
  EXPECT_EQ(processes.run({"tool", "a b", "\"q\" $HOME;x"}), 7);
  EXPECT_EQ(fileText("log.txt"), workDir.path() + "\na b\n\"q\" $HOME;x\n");
  EXPECT_EQ(processes.run({"no_such_program_here"}), 127);
  EXPECT_EQ(processes.run({}), 127);
  EXPECT_EQ(processes.run({"true"}), 0);  // from PATH
}

TEST(PosixProcesses, EditorGetsTheFileAsOneArgument) {
  ScopedWorkDir workDir;
  writeLoggingProgram("visual editor", workDir.path() + "/visual.txt");
  writeLoggingProgram("editor", workDir.path() + "/editor.txt", 3);
  const std::string file = "cell edit $(touch hacked) \"x\".txt";
  PosixProcesses processes;
  {
    ScopedVariable visual("VISUAL", "'./visual editor'");
    ScopedVariable editor("EDITOR", "./editor");
    EXPECT_EQ(processes.runEditor(file), 0);
  }
  {
    ScopedVariable visual("VISUAL", "");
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
  EXPECT_EQ(fileText("manager.txt"), workDir.path() + "\n" + workDir.path() + "\n");
  ScopedVariable missing("VORKAL_FILE_MANAGER", "/no/such/manager");
  processes.openFileManager(workDir.path());  // a missing program is no error
}

TEST(PosixProcesses, StartsADetachedProgram) {
  ScopedWorkDir workDir;
  fs::create_directory("wordmill");
  writeLoggingProgram("wordmill_index", workDir.path() + "/wordmill/started.txt");
  PosixProcesses processes;
  ASSERT_TRUE(processes.startDetached({workDir.path() + "/wordmill_index", "go"}, "wordmill",
                                      "wordmill.log"));
  // The program runs on its own: wait for its mark, but not for ever.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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

}  // namespace
}  // namespace vorkal
