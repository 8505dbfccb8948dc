/*
 * Ties four routine names to the docCodes members that carry them out, by way of captureless
 * lambdas that convert to plain function pointers.
 */
#include "program/program_run.h"

namespace fn {

namespace {
constexpr Routine kRoutines[] = {
    {"FNDOC", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.docCodes.FNDOC(rt); }, nullptr},
    {"FNRDOC", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.docCodes.FNRDOC(rt); }, nullptr},
    {"FNREV", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.docCodes.FNREV(rt); }, nullptr},
    {"FNLDDOC", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.docCodes.FNLDDOC(rt); }, nullptr},
};
}  // namespace

RoutineList DocCodeRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
