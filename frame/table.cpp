// SPDX-License-Identifier: MIT
#include "frame/table.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace fn {

namespace {
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kEach = 0x0101010101010101ull;

// Clears bit 5 of every byte from 'a' to 'z', eight bytes at a time; every
// other byte stays as it is.
[[gnu::always_inline]] inline uint64_t FoldCase(uint64_t w) {
  const uint64_t seven = w & ~kHighBits;
  const uint64_t fromA = seven + kEach * (0x80 - 'a');      // high bit: byte >= 'a'
  const uint64_t pastZ = seven + kEach * (0x80 - 'z' - 1);  // high bit: byte > 'z'
  const uint64_t lower = (fromA ^ pastZ) & ~w & kHighBits;
  return w ^ (lower >> 2);
}
}  // namespace

namespace {
// The first n bytes (n up to 8) as a word, the first byte lowest. On a
// little-endian machine from two overlapping loads, so that no byte-wise
// store stands in the way of the load.
[[gnu::always_inline]] inline uint64_t Word(const char* p, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    if (n == 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      return w;
    }
    if (n >= 4) {
      uint32_t first, last;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      return first | static_cast<uint64_t>(last) << (8 * (n - 4));
    }
  }
  uint64_t w = 0;
  for (size_t i = 0; i < n; ++i) w |= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (8 * i);
  return w;
}
}  // namespace

inline RoutineTable::Key RoutineTable::MakeKey(std::string_view name) {
  const size_t n = name.size() < kLongestName ? name.size() : kLongestName;
  const uint64_t low = Word(name.data(), n < 8 ? n : 8);
  const uint64_t high = n > 8 ? Word(name.data() + 8, n - 8) : 0;
  return {FoldCase(low), FoldCase(high), name.size()};
}

inline size_t RoutineTable::SlotOf(const Key& key) const {
  uint64_t h = (key.low ^ seed_) * 0x9E3779B97F4A7C15ull;
  h ^= (key.high + key.length) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0x165667B19E3779F9ull;
  return static_cast<size_t>(h >> shift_);
}

RoutineTable::RoutineTable(std::vector<RoutineList> lists) {
  for (const RoutineList& l : lists)
    for (size_t i = 0; i < l.count; ++i) {
      if (std::strlen(l.items[i].name) > kLongestName)
        throw std::logic_error(std::string("routine name too long: ") + l.items[i].name);
      all_.push_back(&l.items[i]);
    }

  for (int bits = 3;; ++bits) {
    while ((size_t{1} << bits) < all_.size() * 4) ++bits;
    if (bits > 20) throw std::logic_error("no perfect hash for the routine names");
    shift_ = 64 - bits;
    for (seed_ = 0; seed_ < 4096; ++seed_) {
      slots_.assign(size_t{1} << bits, Slot{});
      bool clash = false;
      for (const Routine* r : all_) {
        const Key key = MakeKey(r->name);
        Slot& slot = slots_[SlotOf(key)];
        if (slot.routine == nullptr)
          slot = {key, r};
        else
          clash = !(slot.key == key);  // the same name again: the first stays
        if (clash) break;
      }
      if (!clash) return;
    }
  }
}

const Routine* RoutineTable::Find(std::string_view name) const {
  if (name.size() > kLongestName || slots_.empty()) return nullptr;
  const Key key = MakeKey(name);
  const Slot& slot = slots_[SlotOf(key)];
  return slot.key == key ? slot.routine : nullptr;
}

}  // namespace fn
