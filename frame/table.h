#pragma once
// The table of routines: every routine of the system by name, with the form
// it is entered in.
#include <cstddef>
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
  const Routine* Find(std::string_view name) const;
  const std::vector<const Routine*>& All() const { return all_; }

 private:
  std::vector<const Routine*> all_;
};

}  // namespace fn
