#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vorkal::wordmill {

/// The numbers of texts kept elsewhere, found by their text: an open-addressed table of
/// each number beside its text's hash, at most half full. Much smaller than a map of
/// strings, and a lookup touches one slot and, on a matching hash, one text.
class TextTable {
 public:
  static constexpr std::uint32_t kAbsent = UINT32_MAX;

  static std::uint32_t hashOf(std::string_view text) {
    const auto hash = static_cast<std::uint64_t>(std::hash<std::string_view>{}(text));
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }

  /// The number of `text`, whose hash is `hash`, or kAbsent; `textOf(number)` gives the text
  /// of a number in the table.
  template <class TextOf>
  std::uint32_t find(std::string_view text, std::uint32_t hash, const TextOf& textOf) const {
    if (slots_.empty()) return kAbsent;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.id == kAbsent) return kAbsent;
      if (slot.hash == hash && textOf(slot.id) == text) return slot.id;
    }
  }

  /// Adds `id` for a text of hash `hash` that is not in the table yet.
  void insert(std::uint32_t hash, std::uint32_t id) {
    if ((size_ + 1) * 2 > slots_.size()) grow();
    place({hash, id});
    ++size_;
  }

  /// Empties the table and gives back its memory.
  void release() {
    std::vector<Slot>().swap(slots_);
    mask_ = 0;
    size_ = 0;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t id = kAbsent;
  };

  void place(Slot slot) {
    std::size_t i = slot.hash & mask_;
    while (slots_[i].id != kAbsent) i = (i + 1) & mask_;
    slots_[i] = slot;
  }

  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.id != kAbsent) place(slot);
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace vorkal::wordmill
