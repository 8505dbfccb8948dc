/*
 * Lists one routine of each form for the run's sound object.
 */
#include "program/program_run.h"

namespace fn {

namespace {
// An entry fills only the pointer that matches its form and leaves the other null.
constexpr Routine kRoutines[] = {
    {"SOUND", Form::Reference, nullptr,
     [](ProgramRun& r, const RefParam* params, int count) { r.sound.SOUND(params, count); }},
    {"FNMRESET", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.sound.FNMRESET(rt); }, nullptr},
};
}  // namespace

RoutineList SoundRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
