#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// Keeps many small texts end to end in large blocks that never move, so that each costs
/// its bytes and the view that names it, not a heap block of its own. The texts live as
/// long as the pool.
class TextPool {
 public:
  TextPool() = default;
  TextPool(const TextPool&) = delete;
  TextPool& operator=(const TextPool&) = delete;

  /// A lasting copy of `text`.
  std::string_view keep(std::string_view text);
  /// The bytes of its blocks.
  std::size_t bytesHeld() const { return bytesHeld_; }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
  std::size_t bytesHeld_ = 0;
};

}  // namespace vorkal::wordmill
