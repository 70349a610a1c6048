/*
 * Reads and changes the process's environment through the POSIX calls, and copies the command line
 * without converting its bytes.
 */
#include <stdlib.h>

#include "platform/environment.h"

namespace vorkal {

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = ::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  // Copied, because a later setenv may invalidate the pointer from getenv.
  return std::string(value);
}

void setEnvironmentVariable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

std::vector<std::string> programArguments(int argc, char** argv) {
  if (argc <= 0 || argv == nullptr) return {};
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace vorkal
