#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkal {

/// What this build is: its version, the code pages it converts, and what converts them.
struct BuildInfo {
  std::string version;
  std::vector<int> codePages;  ///< the offered code pages this system can convert
  std::string converter;       ///< what converts them (the system's converter)
};

/// The answer to arguments that stop the program before it starts: the text to print, on
/// which stream, and the exit status.
struct CommandLineReply {
  std::string text;
  bool toErrors = false;  ///< standard error instead of standard output
  int exitCode = 0;
};

/// The answer to the arguments after the program's name: nullopt when there are none, so
/// the program starts as usual; "--help" and "--version" alone print their text and end with
/// 0; anything else gets one line on standard error and ends with 2. The site rule of the
/// program's name does not apply here: both work under any name.
std::optional<CommandLineReply> commandLineReply(const std::vector<std::string>& arguments,
                                                 const BuildInfo& build);

/// The text of --help: how the program is started, its settings, files and keys in short.
std::string helpText();

/// The text of --version: the version and the code pages of this build.
std::string versionText(const BuildInfo& build);

}  // namespace vorkal
