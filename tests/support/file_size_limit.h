#pragma once

#include <cstdint>

namespace vorkal::testing {

/// Lets this process write files of at most `bytes` bytes while the object lives, as a full
/// disk would: a write beyond fails instead of raising SIGXFSZ. Windows has no such limit:
/// there the object does nothing and available() is false (see SKIP_WITHOUT_FILE_SIZE_LIMIT).
class FileSizeLimit {
 public:
  static bool available();
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  std::uint64_t savedLimit_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace vorkal::testing

/// Skips a full-disk test where FileSizeLimit cannot make the disk full.
#define SKIP_WITHOUT_FILE_SIZE_LIMIT()                \
  if (!::vorkal::testing::FileSizeLimit::available()) \
  GTEST_SKIP() << "no file size limit on this system to fill the disk"
