#pragma once

#include <optional>
#include <string>

namespace vorkal {

/// The value of an environment variable; nullopt when it is not set or empty.
std::optional<std::string> environmentVariable(const char* name);

/// Sets an environment variable of this process, and of the programs it starts; nullopt
/// removes it.
void setEnvironmentVariable(const char* name, const std::optional<std::string>& value);

}  // namespace vorkal
