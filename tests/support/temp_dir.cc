#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/file_paths.h"
#include "platform/files.h"

namespace vorkal::testing {

namespace fs = std::filesystem;

ScopedWorkDir::ScopedWorkDir() : previous_(nameOfPath(fs::current_path())) {
  // A new directory of a random name; create_directory is false for one that exists.
  std::random_device random;
  for (int tries = 0; path_.empty(); ++tries) {
    if (tries == 100) throw std::runtime_error("no new temporary directory");
    const fs::path candidate =
        fs::temp_directory_path() / ("vorkal work " + std::to_string(random() % 1000000000));
    if (fs::create_directory(candidate)) path_ = nameOfPath(candidate);
  }
  fs::current_path(systemPath(path_));
}

ScopedWorkDir::~ScopedWorkDir() {
  std::error_code ignored;
  fs::current_path(systemPath(previous_), ignored);
  fs::remove_all(systemPath(path_), ignored);
}

// Through the program's own file calls, so that a name is UTF-8 on every system.
void writeFile(const std::string& path, const std::string& bytes) {
  std::FILE* out = openFile(path, "wb");
  if (!out) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

std::string fileText(const std::string& path) {
  return readWholeFile(path).value_or(std::string());
}

}  // namespace vorkal::testing
