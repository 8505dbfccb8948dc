/*
 * Offers GRAPHICS, a free function that needs only the platform, so its entry ignores the run
 * time.
 */
#include "program/program_run.h"
#include "window/picture/graphics.h"

namespace fn {

namespace {
constexpr Routine kRoutines[] = {
    {"GRAPHICS", Form::Plain, [](ProgramRun& r, RunTime&) { GRAPHICS(r.pc); }, nullptr},
};
}  // namespace

RoutineList PictureRoutines() { return {kRoutines, std::size(kRoutines)}; }

}  // namespace fn
