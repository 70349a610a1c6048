#include <stdlib.h>

#include "platform/environment.h"

namespace vorkal {

void setEnvironmentVariable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace vorkal
