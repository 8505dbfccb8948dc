/*
 * Maps a routine's name to the code that runs it and owns the PC and subsystem objects for the
 * whole run. A constant table joins the subsystems' rows; FindRoutine searches it, and an entry's
 * Invoke gets the subsystem's object from The and calls the member function that its row names.
 * The subsystems built on gPc share that one machine.
 */
#include "dos/routines.h"

#include "doccode/routines.h"
#include "dos/real_pc.h"
#include "screenread/routines.h"
#include "sound/routines.h"
#include "system/routines.h"
#include "viewer/routines.h"
#include "window/picture/routines.h"
#include "window/routines.h"

namespace fn::dos {

namespace {

// The PC and each subsystem's state, for the whole run.
RealPc gPc;
DocCodes gDocCodes;
// Objects in one source file are constructed in the order they are defined, so gPc has to stand
// above those that take it.
ScreenFields gScreenFields(gPc);
WindowMover gWindows(gPc);
Picture gPicture(gPc);
Viewer gViewer(gPc);
SystemServices gSystem(gPc);
Sound gSound(gPc);

template <class Subsystem>
Subsystem& The();
template <>
DocCodes& The() {
  return gDocCodes;
}
template <>
ScreenFields& The() {
  return gScreenFields;
}
template <>
WindowMover& The() {
  return gWindows;
}
template <>
Picture& The() {
  return gPicture;
}
template <>
Viewer& The() {
  return gViewer;
}
template <>
SystemServices& The() {
  return gSystem;
}
template <>
Sound& The() {
  return gSound;
}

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
constexpr int kCount = kRows<DocCodes> + kRows<ScreenFields> + kRows<WindowMover> + kRows<Picture> +
                       kRows<Viewer> + kRows<SystemServices> + kRows<Sound>;

struct Table {
  DosRoutine items[kCount];
};

template <class Subsystem>
constexpr void Add(Table& t, int& n) {
  for (int i = 0; i < kRows<Subsystem>; ++i) {
    const RoutineRow<Subsystem>& r = Routines<Subsystem>::rows[i];
    // i counts within this subsystem's own rows, as Invoke expects, while n runs on across the
    // whole table.
    t.items[n++] = DosRoutine{r.name, r.referenceForm, i, &Invoke<Subsystem>};
  }
}

constexpr Table MakeTable() {
  Table t{};
  int n = 0;
  // These must be the subsystems counted in kCount: one left out here would leave entries with a
  // null name, which FindRoutine reads.
  Add<DocCodes>(t, n);
  Add<ScreenFields>(t, n);
  Add<WindowMover>(t, n);
  Add<Picture>(t, n);
  Add<Viewer>(t, n);
  Add<SystemServices>(t, n);
  Add<Sound>(t, n);
  return t;
}

constexpr Table kTable = MakeTable();

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

RealPc& ThePc() { return gPc; }

const DosRoutine* FindRoutine(const char* name, size_t length) {
  for (const DosRoutine& r : kTable.items) {
    // Only the given name is folded, so names in the rows must be in upper case.
    size_t i = 0;
    while (i < length && r.name[i] != '\0' && Upper(name[i]) == r.name[i]) ++i;
    // Both must end together: AB does not find ABC, nor ABC find AB.
    if (i == length && r.name[i] == '\0') return &r;
  }
  return nullptr;
}

}  // namespace fn::dos
