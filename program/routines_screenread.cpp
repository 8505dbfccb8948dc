#include "program/program_run.h"

namespace fn {

// None of this subsystem's routines is built yet.
RoutineList ScreenReadRoutines() { return {}; }

}  // namespace fn
