#pragma once

#include <optional>
#include <string>

namespace vorkal {

/// The value of an environment variable; nullopt when it is not set or empty.
std::optional<std::string> environmentVariable(const char* name);

}  // namespace vorkal
