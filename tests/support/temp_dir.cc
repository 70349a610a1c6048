#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vorkal::testing {

namespace fs = std::filesystem;

ScopedWorkDir::ScopedWorkDir() : previous_(fs::current_path().string()) {
  // A new directory of a random name; create_directory is false for one that exists.
  std::random_device random;
  for (int tries = 0; path_.empty(); ++tries) {
    if (tries == 100) throw std::runtime_error("no new temporary directory");
    const fs::path candidate =
        fs::temp_directory_path() / ("vorkal work " + std::to_string(random() % 1000000000));
    if (fs::create_directory(candidate)) path_ = candidate.string();
  }
  fs::current_path(path_);
}

ScopedWorkDir::~ScopedWorkDir() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  fs::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace vorkal::testing
