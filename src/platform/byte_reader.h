#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace vorkal {

/// Reads a file through a large buffer, byte by byte or a block at a time, and can go back
/// to a byte offset. A file that cannot be opened reads as empty.
class ByteReader {
 public:
  /// The default buffer suits one file read from start to end; many files read side by side
  /// take a smaller one each.
  static constexpr std::size_t kDefaultBuffer = 1 << 18;
  /// Whose file is read: the user's (a table, followed through a link) or one of the
  /// program's work files (opened by openWorkFile: a link there opens nothing).
  enum class Owner { user, program };
  explicit ByteReader(const std::string& path, std::size_t bufferSize = kDefaultBuffer,
                      Owner owner = Owner::user);
  ~ByteReader();
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  /// True when the file was opened.
  bool isOpen() const { return file_ != nullptr; }
  /// The next byte without taking it; EOF at the end.
  int peek() {
    if (next_ < size_) return static_cast<unsigned char>(buffer_[next_]);
    return refill();
  }
  /// Takes the next byte; EOF at the end.
  int get() {
    const int c = peek();
    if (c != EOF) ++next_;
    return c;
  }
  /// The bytes that follow, as far as the buffer holds them: at least one byte unless the
  /// file has ended. Valid until the next call of anything but take().
  std::string_view block() {
    if (next_ == size_) refill();
    return {buffer_.get() + next_, size_ - next_};
  }
  /// Takes `count` bytes of those block() returned.
  void take(std::size_t count) { next_ += count; }
  /// The offset of the next byte.
  std::uint64_t position() const { return bufferStart_ + next_; }
  /// Goes to a byte offset that position() returned.
  void seek(std::uint64_t offset);

 private:
  int refill();

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;           ///< bytes buffer_ can hold
  std::size_t size_ = 0;           ///< bytes in buffer_
  std::size_t next_ = 0;           ///< index in buffer_ of the next byte
  std::uint64_t bufferStart_ = 0;  ///< file offset of buffer_[0]
  bool atEnd_ = false;             ///< the file ends where buffer_ does
};

}  // namespace vorkal
