/*
 * Binds the single name FNVIEW to the run's viewer object, entered in plain form.
 */
#include "program/program_run.h"

namespace fn {

namespace {
constexpr Routine kRoutines[] = {
    {"FNVIEW", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.viewer.FNVIEW(rt); }, nullptr},
};
}  // namespace

RoutineList ViewerRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
