#include <stdlib.h>

#include "platform/environment.h"

namespace vorkal {

void setEnvironmentVariable(const char* name, const std::optional<std::string>& value) {
  // An empty value removes the variable here; the program reads an empty one as unset too.
  ::_putenv_s(name, value ? value->c_str() : "");
}

}  // namespace vorkal
