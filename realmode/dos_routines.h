// SPDX-License-Identifier: MIT
#pragma once
// The routines FNRUN.COM holds, by name: the rows each routine folder lists
// next to its code, over one object of every subsystem in static storage.
#include <stddef.h>

#include "frame/runtime.h"

namespace fn::dos {

class RealPc;

struct DosRoutine {
  const char* name;
  bool referenceForm;
  int row;  // in its subsystem's rows
  void (*invoke)(int row, RunTime& rt, const RefParam* params, int count);

  // Plain form: with the run time; reference form: with the pointers.
  void Call(RunTime& rt, const RefParam* params, int count) const {
    invoke(row, rt, params, count);
  }
};

// The PC the routines work on.
RealPc& ThePc();
// The routine of that name (any case), or null.
const DosRoutine* FindRoutine(const char* name, size_t length);

}  // namespace fn::dos
