#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorkal {

/// The value of an environment variable; nullopt when it is not set or empty. The value is
/// the program's text for names, UTF-8 (on Linux the bytes as they are).
std::optional<std::string> environmentVariable(const char* name);

/// Sets an environment variable of this process, and of the programs it starts; nullopt
/// removes it.
void setEnvironmentVariable(const char* name, const std::optional<std::string>& value);

/// The program's command line (`argc` and `argv` of main, the program's name first) as the
/// program's text for names, UTF-8: on Linux the bytes as they are; on Windows read from
/// the system's UTF-16 command line, so that a name that the code page of the C library
/// cannot hold arrives whole.
std::vector<std::string> programArguments(int argc, char** argv);

}  // namespace vorkal
