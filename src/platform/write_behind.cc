/*
 * Passes blocks from a caller to a writer thread through a single slot guarded by one mutex.
 * hand() fills the slot by swapping, and run() writes it with the mutex released, then frees it.
 * The first write error is kept, so later calls to hand() and settle() fail.
 */
#include "platform/write_behind.h"

#include <cerrno>

namespace vorkal {

// thread_ is declared last, so every other member exists before run() uses it.
WriteBehind::WriteBehind(std::FILE* file, std::size_t blockCapacity)
    : file_(file), block_(blockCapacity), thread_([this] { run(); }) {}

WriteBehind::~WriteBehind() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

bool WriteBehind::hand(ByteBlock& block) {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return !full_; });
  if (error_ != 0) {
    block.clear();
    return false;
  }
  block_.swap(block);
  block.clear();
  full_ = true;
  lock.unlock();
  handed_.notify_one();
  return true;
}

bool WriteBehind::settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return !full_; });
  if (error_ == 0) return true;
  errno = error_;
  return false;
}

void WriteBehind::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return full_ || ending_; });
    // The thread ends only when the slot is empty, so a block handed before destruction is still
    // written.
    if (!full_) return;
    lock.unlock();
    const bool whole = std::fwrite(block_.view().data(), 1, block_.size(), file_) == block_.size();
    const int error = errno;
    lock.lock();
    if (!whole && error_ == 0) error_ = error != 0 ? error : EIO;
    full_ = false;
    written_.notify_all();
  }
}

}  // namespace vorkal
