#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorkal {

/// A 64-bit checksum of a stream of bytes, fed in pieces of any size: the same bytes give the
/// same value however they are cut. It tells a file from a changed one, not from a forged
/// one. Four lanes of 8-byte words, each mixed by a multiply, take several gigabytes a
/// second, so that a table of a gigabyte is summed in a fraction of a second.
class Checksum {
 public:
  void add(std::string_view bytes);
  /// The checksum of all bytes added so far.
  std::uint64_t value() const;

 private:
  static constexpr std::size_t kStripe = 32;  ///< bytes that go into the four lanes at once
  void addStripe(const char* bytes);

  std::uint64_t lanes_[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                             0x082EFA98EC4E6C89ULL};
  char pending_[kStripe] = {};  ///< the start of a stripe not yet whole
  std::size_t pendingSize_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace vorkal
