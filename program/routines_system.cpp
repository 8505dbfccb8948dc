/*
 * Binds the names of the DOS, processor, network, file and directory routines to members of the
 * run's system object.
 */
#include "program/program_run.h"

namespace fn {

namespace {
// The lambdas capture nothing: the object is reached through the run passed in, so one table
// serves any number of runs.
constexpr Routine kRoutines[] = {
    {"DOSVER", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.system.DOSVER(rt); }, nullptr},
    {"CPU", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.system.CPU(rt); }, nullptr},
    {"FNLANNUM", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.system.FNLANNUM(rt); }, nullptr},
    {"FNFILES", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.system.FNFILES(rt); }, nullptr},
    {"FNCHDIR", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.system.FNCHDIR(rt); }, nullptr},
    {"FNMKDIR", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.system.FNMKDIR(rt); }, nullptr},
    {"FNRMDIR", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.system.FNRMDIR(rt); }, nullptr},
};
}  // namespace

RoutineList SystemRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
