#include "frame/table.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace fn {

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// FNV-1a over the upper-cased name, from a seed.
uint32_t Hash(std::string_view name, uint32_t seed) {
  uint32_t h = 2166136261u ^ seed;
  for (char c : name) h = (h ^ static_cast<uint8_t>(Upper(c))) * 16777619u;
  return h ^ (h >> 15);
}
}  // namespace

RoutineTable::RoutineTable(std::vector<RoutineList> lists) {
  for (const RoutineList& l : lists)
    for (size_t i = 0; i < l.count; ++i) {
      const Routine* r = &l.items[i];
      bool shadowed = false;  // a name listed before wins, as a scan would find it
      for (const Routine* earlier : all_) shadowed = shadowed || SameName(earlier->name, r->name);
      all_.push_back(r);
      if (!shadowed) longest_ = std::max(longest_, std::strlen(r->name));
    }

  size_t size = 8;
  while (size < all_.size() * 4) size *= 2;
  for (;; size *= 2) {
    mask_ = static_cast<uint32_t>(size - 1);
    for (seed_ = 0; seed_ < 4096; ++seed_) {
      slots_.assign(size, nullptr);
      bool clash = false;
      for (const Routine* r : all_) {
        const Routine*& slot = slots_[Slot(r->name)];
        if (slot == nullptr) slot = r;
        else if (!SameName(slot->name, r->name)) clash = true;
        if (clash) break;
      }
      if (!clash) return;
    }
    if (size > (1u << 20)) throw std::logic_error("no perfect hash for the routine names");
  }
}

uint32_t RoutineTable::Slot(std::string_view name) const { return Hash(name, seed_) & mask_; }

const Routine* RoutineTable::Find(std::string_view name) const {
  if (name.size() > longest_ || slots_.empty()) return nullptr;
  const Routine* r = slots_[Slot(name)];
  if (r == nullptr || !SameName(r->name, name)) return nullptr;
  return r;
}

}  // namespace fn
