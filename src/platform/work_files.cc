/*
 * Maps a C stdio mode to a WorkFileAccess by its first letter and any '+' in it; an empty mode
 * counts as reading.
 */
#include "platform/work_files.h"

#include <string_view>

namespace vorkal {

WorkFileAccess workFileAccessOf(const char* mode) {
  const std::string_view text(mode);
  const bool update = text.find('+') != std::string_view::npos;
  switch (text.empty() ? 'r' : text.front()) {
    case 'w':
      return update ? WorkFileAccess::updateAfresh : WorkFileAccess::writeAfresh;
    case 'a':
      return WorkFileAccess::appendTo;
    default:
      return update ? WorkFileAccess::update : WorkFileAccess::read;
  }
}

}  // namespace vorkal
