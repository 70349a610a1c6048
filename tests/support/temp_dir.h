#pragma once

#include <string>

namespace vorkal::testing {

/// A fresh temporary directory that becomes the current directory for the object's life;
/// the previous directory is restored and the temporary one removed afterwards.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

/// Writes a file with exactly these bytes.
void writeFile(const std::string& path, const std::string& bytes);
/// The bytes of a file; empty when it cannot be read.
std::string fileText(const std::string& path);

}  // namespace vorkal::testing
