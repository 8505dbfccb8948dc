#include "program/program_run.h"

namespace fn {

namespace {
constexpr Routine kRoutines[] = {
    {"FNWINDOW", Form::Plain, [](ProgramRun& r, RunTime& rt) { r.windows.FNWINDOW(rt); }, nullptr},
};
}  // namespace

RoutineList WindowRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
