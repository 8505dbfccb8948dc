// SPDX-License-Identifier: MIT
#include "realmode/dos_routines.h"

#include "realmode/real_pc.h"
#include "program/subsystems.h"

namespace fn::dos {

namespace {

// A subsystem's object is made on the PC when its class takes one.
template <class Subsystem>
Subsystem Make(Platform& pc) {
  if constexpr (requires { Subsystem(pc); }) {
    return Subsystem(pc);
  } else {
    return Subsystem();
  }
}

// Every subsystem's state for the whole run, in static storage, in the
// order of the host's table (the list the build writes from the folders).
RealPc gPc;
#define FN_STATE(Class, member) Class member = Make<Class>(gPc);
FN_SUBSYSTEMS(FN_STATE)
#undef FN_STATE

template <class Subsystem>
Subsystem& The();
#define FN_THE(Class, member) \
  template <>                 \
  Class& The() {              \
    return member;            \
  }
FN_SUBSYSTEMS(FN_THE)
#undef FN_THE

template <class Subsystem>
void Invoke(int row, RunTime& rt, const RefParam* params, int count) {
  const RoutineRow<Subsystem>& r = Routines<Subsystem>::rows[row];
  if (r.referenceForm) {
    (The<Subsystem>().*r.reference)(params, count);
  } else {
    (The<Subsystem>().*r.plain)(rt);
  }
}

template <class Subsystem>
constexpr int kRows = sizeof Routines<Subsystem>::rows / sizeof Routines<Subsystem>::rows[0];

// Every subsystem's rows, in the order of the host's table, made by the
// compiler: the table is data in the program, not built at run time.
#define FN_ROWS(Class, member) +kRows<Class>
constexpr int kCount = 0 FN_SUBSYSTEMS(FN_ROWS);
#undef FN_ROWS

struct Table {
  DosRoutine items[kCount];
};

template <class Subsystem>
constexpr void Add(Table& t, int& n) {
  for (int i = 0; i < kRows<Subsystem>; ++i) {
    const RoutineRow<Subsystem>& r = Routines<Subsystem>::rows[i];
    t.items[n++] = DosRoutine{r.name, r.referenceForm, i, &Invoke<Subsystem>};
  }
}

constexpr Table MakeTable() {
  Table t{};
  int n = 0;
#define FN_ADD(Class, member) Add<Class>(t, n);
  FN_SUBSYSTEMS(FN_ADD)
#undef FN_ADD
  return t;
}

constexpr Table kTable = MakeTable();

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

RealPc& ThePc() { return gPc; }

const DosRoutine* FindRoutine(const char* name, size_t length) {
  for (const DosRoutine& r : kTable.items) {
    size_t i = 0;
    while (i < length && r.name[i] != '\0' && Upper(name[i]) == r.name[i]) ++i;
    if (i == length && r.name[i] == '\0') return &r;
  }
  return nullptr;
}

}  // namespace fn::dos
