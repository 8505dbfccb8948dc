#pragma once
// The routines FNRUN.COM holds, by name, with the state they keep for the
// whole run in static storage.
#include "frame/runtime.h"
#include <stddef.h>

namespace fn::dos {

struct DosRoutine {
  const char* name;
  void (*plain)(RunTime& rt);                              // the plain form
  void (*reference)(const RefParam* params, int count);   // or the reference form
};

class RealPc;
// The PC the routines work on.
RealPc& ThePc();
// The routine of that name (any case), or null.
const DosRoutine* FindRoutine(const char* name, size_t length);

}  // namespace fn::dos
