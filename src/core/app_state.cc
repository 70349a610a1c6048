/*
 * Parses the code page's leading digits; from_chars leaves the 0 when it fails.
 */
#include "core/app_state.h"

#include <charconv>

namespace vorkal {

int AppState::codePageNumber() const {
  int number = 0;
  std::from_chars(codePage.data(), codePage.data() + codePage.size(), number);
  return number;
}

}  // namespace vorkal
