/*
 * Does nothing; available() answers false, so tests can skip themselves.
 */
#include "support/file_size_limit.h"

namespace vorkal::testing {

bool FileSizeLimit::available() {
  return false;
}

FileSizeLimit::FileSizeLimit(std::uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace vorkal::testing
