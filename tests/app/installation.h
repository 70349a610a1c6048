#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/processes.h"
#include "support/temp_dir.h"

namespace vorkal::testing {

/// Writes a file that can be run as a program: `name` and the system's program ending.
inline void writeProgram(const std::string& name, const std::string& script = "#!/bin/sh\n") {
  const std::string file = name + executableSuffix();
  writeFile(file, script);
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

/// Sets an environment variable (nullopt: removes it) while the object lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old, hadValue_ = true;
    setEnvironmentVariable(name, value);
  }
  ~ScopedEnvironment() {
    setEnvironmentVariable(name_, hadValue_ ? std::optional<std::string>(saved_) : std::nullopt);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::string saved_;
  bool hadValue_ = false;
};

/// The working directory laid out as an installation that passes every start-up check: the
/// program under `programName`, convertcp and a word-index program beside it, and a local
/// advertisement page named by VORKAL_AD_URL while the object lives.
class PassingInstallation {
 public:
  explicit PassingInstallation(const std::string& programName = "www.shop")
      : advert_("VORKAL_AD_URL",
                "file://" + std::filesystem::current_path().string() + "/advert.htm") {
    writeProgram(programName);
    writeProgram("convertcp");
    writeProgram("wordmill_index");
    writeFile("advert.htm", "<html>\n<p>one</p>\n</html>\n");
  }

 private:
  ScopedEnvironment advert_;
};

}  // namespace vorkal::testing
