/*
 * Sums bytes in 32-byte stripes: add completes a pending stripe first, takes whole ones straight
 * from the input and keeps the rest for value to fold in.
 */
#include "core/checksum.h"

#include <algorithm>
#include <cstring>

namespace vorkal {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t mixed(std::uint64_t lane, std::uint64_t word) {
  lane = (lane ^ word) * kMultiplier;
  // A multiply carries changes only upwards; the shift brings high bits back down.
  return lane ^ (lane >> 29);
}

}  // namespace

void Checksum::addStripe(const char* bytes) {
  for (std::size_t lane = 0; lane < 4; ++lane) {
    std::uint64_t word = 0;
    // memcpy, since the input may have any alignment.
    std::memcpy(&word, bytes + 8 * lane, sizeof word);
    lanes_[lane] = mixed(lanes_[lane], word);
  }
}

void Checksum::add(std::string_view bytes) {
  total_ += bytes.size();
  if (pendingSize_ > 0) {
    const std::size_t taken = std::min(kStripe - pendingSize_, bytes.size());
    std::memcpy(pending_ + pendingSize_, bytes.data(), taken);
    pendingSize_ += taken;
    bytes.remove_prefix(taken);
    // With 10 bytes pending and 5 added, 15 stay pending; going on would reset the count to 0.
    if (pendingSize_ < kStripe) return;
    addStripe(pending_);
    pendingSize_ = 0;
  }
  for (; bytes.size() >= kStripe; bytes.remove_prefix(kStripe)) addStripe(bytes.data());
  if (!bytes.empty()) std::memcpy(pending_, bytes.data(), bytes.size());
  pendingSize_ = bytes.size();
}

std::uint64_t Checksum::value() const {
  // Finishing a copy leaves this sum open for more bytes.
  Checksum last = *this;
  // The stripe not yet whole, filled with zeros; the count of bytes tells it from one that
  // ends in zeros.
  std::memset(last.pending_ + last.pendingSize_, 0, kStripe - last.pendingSize_);
  last.addStripe(last.pending_);
  std::uint64_t hash = mixed(total_, kMultiplier);
  for (const std::uint64_t lane : last.lanes_) hash = mixed(hash, lane);
  return hash;
}

}  // namespace vorkal
