/*
 * Checks two properties of Checksum: the value depends on the bytes and not on how they are split
 * over calls of add, and small changes to the bytes give other values. Both tests feed repeatable
 * pseudo-random bytes through one helper that cuts them into pieces.
 */
#include "core/checksum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorkal {
namespace {

// The last piece may be shorter, as substr stops at the end. A piece of 0 would loop forever on
// non-empty input; empty input gives the value of a sum without any add.
std::uint64_t checksumInPieces(const std::string& bytes, std::size_t piece) {
  Checksum sum;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    sum.add(std::string_view(bytes).substr(at, piece));
  }
  return sum.value();
}

// The fixed start value gives the same bytes on every run. The shift skips the low bits, which
// repeat after short periods in such a generator.
std::string sampleBytes(std::size_t size) {
  std::string bytes;
  std::uint32_t random = 7;
  while (bytes.size() < size) {
    random = random * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(random >> 16));
  }
  return bytes;
}

TEST(Checksum, IsTheSameHoweverTheBytesAreCut) {
  for (const std::size_t size : {0, 1, 31, 32, 33, 100, 4099}) {
    SCOPED_TRACE(size);
    const std::string bytes = sampleBytes(size);
    const std::uint64_t whole = checksumInPieces(bytes, bytes.size() + 1);
    for (const std::size_t piece : {1, 3, 31, 32, 33, 64, 1000}) {
      EXPECT_EQ(checksumInPieces(bytes, piece), whole) << "pieces of " << piece;
    }
  }
}

TEST(Checksum, TellsChangedBytesApart) {
  const std::string bytes = sampleBytes(1000);
  std::vector<std::string> variants = {
      bytes, bytes.substr(0, 999), bytes + '\0', std::string(1000, '\0'), std::string(1001, '\0'),
      ""};
  for (const std::size_t at : {0, 7, 31, 32, 500, 999}) {
    std::string changed = bytes;
    // Flips the lowest bit only, so each of these variants differs from the original in a single
    // bit.
    changed[at] = static_cast<char>(changed[at] ^ 1);
    variants.push_back(changed);
  }
  // Two stripes' lanes swapped: each lane still sees the same words, in another order.
  variants.push_back(bytes.substr(32, 32) + bytes.substr(0, 32) + bytes.substr(64));
  std::vector<std::uint64_t> sums;
  for (const auto& variant : variants) sums.push_back(checksumInPieces(variant, 100));
  for (std::size_t i = 0; i < sums.size(); ++i) {
    for (std::size_t j = i + 1; j < sums.size(); ++j) {
      EXPECT_NE(sums[i], sums[j]) << "variants " << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace vorkal
