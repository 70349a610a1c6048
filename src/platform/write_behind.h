#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/byte_block.h"

namespace vorkal {

/// Writes blocks to an open file on a thread of its own, one block at a time, while the
/// caller fills the next one: the kernel's copying of a large file's bytes then overlaps the
/// work that makes them, on a second core. The blocks reach the file in the order handed.
class WriteBehind {
 public:
  /// Blocks handed back hold `blockCapacity` bytes, as the ones handed in.
  WriteBehind(std::FILE* file, std::size_t blockCapacity);
  /// Waits for the block in flight.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  /// Waits for the block in flight, then takes `block` to write: `block` comes back empty,
  /// with the memory of an earlier block, so that no block is copied. False, taking
  /// nothing, after a failed write.
  bool hand(ByteBlock& block);
  /// Waits until every handed block is written. False after a failed write; its error
  /// number is then in errno.
  bool settle();

 private:
  void run();

  std::FILE* file_;
  std::mutex mutex_;
  std::condition_variable handed_;   ///< a block or the end is there to take
  std::condition_variable written_;  ///< the block in flight is written
  ByteBlock block_;                  ///< the block in flight; the thread's alone while full_
  bool full_ = false;
  bool ending_ = false;
  int error_ = 0;  ///< errno of the first failed write
  std::thread thread_;
};

}  // namespace vorkal
