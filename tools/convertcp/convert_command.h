#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorkal::convertcp {

/// A conversion asked for on the command line: convertcp FROM TO /i "in" /o "out".
struct ConvertCommand {
  int from = 0;
  int to = 0;
  std::string input;
  std::string output;
};

/// Reads the arguments after the program name. Returns nullopt, with the reason in `error`,
/// when they are not of the form above or name a code page that is not supported.
std::optional<ConvertCommand> parseArguments(const std::vector<std::string>& arguments,
                                             std::string& error);

/// Carries out a conversion. The output is written whole or not at all, and left to the
/// system's cache (see Durability::noFlush). Returns the exit
/// status: 0 on success, 1 on failure (one line on `errors`). Characters that could not be
/// converted become '?', with a warning line on `errors`.
int runConversion(const ConvertCommand& command, std::string& errors);

}  // namespace vorkal::convertcp
