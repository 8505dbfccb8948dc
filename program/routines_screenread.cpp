/*
 * Binds the screen-reading routine names to members of the run's screenFields object, each entered
 * in plain form with the caller's run time.
 */
#include "program/program_run.h"

namespace fn {

namespace {
constexpr Routine kRoutines[] = {
    {"FNIL", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.screenFields.FNIL(rt); }, nullptr},
    {"FNDEFGET", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.screenFields.FNDEFGET(rt); },
     nullptr},
    {"FNCURCHR", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.screenFields.FNCURCHR(rt); },
     nullptr},
    {"FNCSCAN1", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.screenFields.FNCSCAN1(rt); },
     nullptr},
    {"FNCSCAN2", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.screenFields.FNCSCAN2(rt); },
     nullptr},
};
}  // namespace

// The list refers to kRoutines, whose static storage outlives the call.
RoutineList ScreenReadRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
