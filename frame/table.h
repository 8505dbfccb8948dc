#pragma once
// The table of routines: every routine of the system by name, with the form
// it is entered in.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
};

struct RoutineList {
  const Routine* items = nullptr;
  size_t count = 0;
};

class RoutineTable {
 public:
  explicit RoutineTable(std::vector<RoutineList> lists);
  // Names compare case-insensitively, as the application's identifiers do.
  // Where two routines share a name, the first listed is found. Constant
  // time: one hash of the name and one comparison.
  const Routine* Find(std::string_view name) const;
  const std::vector<const Routine*>& All() const { return all_; }

 private:
  uint32_t Slot(std::string_view name) const;

  std::vector<const Routine*> all_;
  // A perfect hash of the upper-cased names: the seed is chosen when the
  // table is made so that no two names share a slot.
  std::vector<const Routine*> slots_;
  uint32_t seed_ = 0;
  uint32_t mask_ = 0;
  size_t longest_ = 0;
};

}  // namespace fn
