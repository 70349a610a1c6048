#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files.h"

namespace vorkal {

std::FILE* openFile(const std::string& path, const char* mode) {
  // Close-on-exec ("e"): the editor, the file manager and detached programs must not
  // inherit the work table or a pending temporary file.
  return std::fopen(path.c_str(), (std::string(mode) + "e").c_str());
}

bool seekFile(std::FILE* file, std::uint64_t offset) {
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool syncFile(std::FILE* file) {
  return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
}

}  // namespace vorkal
