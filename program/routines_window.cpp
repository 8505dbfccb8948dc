/*
 * Binds FNWINDOW and FNSCROLL to the run's one windows object, so both work on the same state.
 */
#include "program/program_run.h"

namespace fn {

namespace {
constexpr Routine kRoutines[] = {
    {"FNWINDOW", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.windows.FNWINDOW(rt); }, nullptr},
    {"FNSCROLL", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.windows.FNSCROLL(rt); }, nullptr},
};
}  // namespace

RoutineList WindowRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
