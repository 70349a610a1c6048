#include "wordmill/text_pool.h"

#include <cstring>

namespace vorkal::wordmill {

namespace {

constexpr std::size_t kBlockSize = 1u << 20;

}  // namespace

std::string_view TextPool::keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > kBlockSize / 4) {
    // A long text gets a block of its own, leaving the room in the current one to others.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
    bytesHeld_ += text.size();
    std::memcpy(blocks_.back().get(), text.data(), text.size());
    return {blocks_.back().get(), text.size()};
  }
  if (text.size() > left_) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    bytesHeld_ += kBlockSize;
    free_ = blocks_.back().get();
    left_ = kBlockSize;
  }
  char* const copy = free_;
  std::memcpy(copy, text.data(), text.size());
  free_ += text.size();
  left_ -= text.size();
  return {copy, text.size()};
}

}  // namespace vorkal::wordmill
