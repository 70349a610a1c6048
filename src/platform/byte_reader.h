#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorkal {

/// Reads a file byte by byte through a large buffer, and can go back to a byte offset.
/// A file that cannot be opened reads as empty.
class ByteReader {
 public:
  explicit ByteReader(const std::string& path);
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  /// True when the file was opened.
  bool isOpen() const { return file_ != nullptr; }
  /// The next byte without taking it; EOF at the end.
  int peek() {
    if (next_ < buffer_.size()) return static_cast<unsigned char>(buffer_[next_]);
    return refill();
  }
  /// Takes the next byte; EOF at the end.
  int get() {
    const int c = peek();
    if (c != EOF) {
      ++next_;
      ++position_;
    }
    return c;
  }
  /// The offset of the next byte.
  std::uint64_t position() const { return position_; }
  /// Goes to a byte offset that position() returned.
  void seek(std::uint64_t offset);

 private:
  int refill();

  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::size_t next_ = 0;  ///< index in buffer_ of the next byte
  std::uint64_t position_ = 0;
};

}  // namespace vorkal
