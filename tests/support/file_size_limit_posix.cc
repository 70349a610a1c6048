/*
 * Lowers only the soft limit on file size and later puts it back, which needs no privilege while
 * the hard limit stays.
 */
#include <sys/resource.h>

#include <csignal>

#include "support/file_size_limit.h"

namespace vorkal::testing {

bool FileSizeLimit::available() {
  return true;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedLimit_ = limit.rlim_cur;
  // Ignored before the limit drops, so an oversized write returns EFBIG.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(savedLimit_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace vorkal::testing
