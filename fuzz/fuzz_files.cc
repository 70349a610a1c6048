/*
 * Gives fuzz targets one scratch directory per process and makes it current, so the relative names
 * passed to writeInputFile land there once freshScratchDirectory has run.
 */
#include "fuzz_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace vorkal::fuzz {
namespace {

namespace fs = std::filesystem;

struct ScratchDirectory {
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "vorkal fuzz XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    fs::current_path(path);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // Steps out first, since some systems refuse to remove the current directory; the error codes
    // keep the destructor from throwing.
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

}  // namespace

void freshScratchDirectory() {
  static ScratchDirectory scratch;
  fs::current_path(scratch.path);
  for (const auto& entry : fs::directory_iterator(scratch.path)) fs::remove_all(entry.path());
}

void writeInputFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace vorkal::fuzz
