/*
 * Reads an environment variable into a string of its own, with empty counted as unset.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace vorkal {

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace vorkal
