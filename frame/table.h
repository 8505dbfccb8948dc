// SPDX-License-Identifier: MIT
#pragma once
// The table of routines: every routine of the system by name, with the form
// it is entered in and what its row tells of it.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frame/routine_row.h"
#include "frame/runtime.h"

namespace fn {

class ProgramRun;

enum class Form : uint8_t { Plain, Reference };

using PlainEntry = void (*)(ProgramRun&, RunTime&);
using ReferenceEntry = void (*)(ProgramRun&, const RefParam* params, int count);

struct Routine {
  const char* name;  // upper case, as the application calls it
  Form form;
  PlainEntry plain;          // for Form::Plain
  ReferenceEntry reference;  // for Form::Reference
  const RoutineAbout* about = nullptr;  // its row's help and facts
};

struct RoutineList {
  const Routine* items = nullptr;
  size_t count = 0;
};

class RoutineTable {
 public:
  // Names are at most this long; Find answers nothing for a longer one.
  static constexpr size_t kLongestName = 16;

  explicit RoutineTable(std::vector<RoutineList> lists);
  // Names compare case-insensitively (ASCII letters), as the application's
  // identifiers do. Where two routines share a name, the first listed is
  // found. Constant time: one hash of the name and one comparison.
  const Routine* Find(std::string_view name) const;
  const std::vector<const Routine*>& All() const { return all_; }

 private:
  // A name up to 16 bytes as two words, letters folded to upper case.
  struct Key {
    uint64_t low = 0, high = 0;
    size_t length = 0;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key;
    const Routine* routine = nullptr;
  };
  // Inlined into Find, which is on every call by name.
  [[gnu::always_inline]] static Key MakeKey(std::string_view name);
  [[gnu::always_inline]] size_t SlotOf(const Key& key) const;

  std::vector<const Routine*> all_;
  // A perfect hash of the folded names: the seed is chosen when the table
  // is made so that no two names share a slot.
  std::vector<Slot> slots_;
  uint64_t seed_ = 0;
  int shift_ = 64;
};

}  // namespace fn
