#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace vorkal {

/// Bytes made for a file, a block at a time, in a buffer of fixed capacity. The maker
/// writes through a pointer with no check per piece, having made sure once that its pieces
/// fit: when the pieces are a few dozen bytes each, the checks and terminators of
/// std::string's appends cost more than the bytes.
class ByteBlock {
 public:
  explicit ByteBlock(std::size_t capacity = 0)
      : bytes_(capacity > 0 ? new char[capacity] : nullptr), capacity_(capacity) {}

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  void clear() { size_ = 0; }

  /// Where the next byte goes; after writing there, the maker says where it stopped.
  char* end() { return bytes_.get() + size_; }
  void endAt(char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }
  /// Appends bytes that the maker made room for.
  void put(std::string_view bytes) {
    if (bytes.empty()) return;  // {} has no data to copy from
    std::memcpy(end(), bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  void swap(ByteBlock& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_;
};

}  // namespace vorkal
