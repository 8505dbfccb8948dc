#include "program/program_run.h"

namespace fn {

ProgramRun::ProgramRun(Platform& platform)
    : pc(platform),
      screenFields(platform),
      windows(platform),
      viewer(platform),
      system(platform),
      sound(platform) {}

const RoutineTable& ProgramRun::Table() {
  static const RoutineTable table({DocCodeRoutines(), ScreenReadRoutines(), WindowRoutines(),
                                   PictureRoutines(), ViewerRoutines(), SystemRoutines(),
                                   SoundRoutines()});
  return table;
}

namespace {
// Tells the platform that a routine ends, however it leaves.
class CallScope {
 public:
  explicit CallScope(Platform& pc) : pc_(pc) { pc_.RoutineStarted(); }
  ~CallScope() { pc_.RoutineEnded(); }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  Platform& pc_;
};
}  // namespace

Value ProgramRun::Call(std::string_view name, std::span<const Value> args) {
  const Routine* r = Table().Find(name);
  if (r == nullptr) throw UnknownRoutine(std::string(name));
  return Call(*r, args);
}

Value ProgramRun::Call(const Routine& routine, std::span<const Value> args) {
  if (routine.form == Form::Reference) {
    ReferenceArgs refs;
    MakeReferenceArgs(args, refs);
    InvokeReference(routine, refs.refs, refs.count);
    return Value::Nil();
  }
  frame_.Enter(args);
  Invoke(routine, frame_);
  return frame_.Result();
}

void ProgramRun::Invoke(const Routine& routine, RunTime& runTime) {
  CallScope scope(pc);
  if (routine.plain != nullptr) routine.plain(*this, runTime);
}

void ProgramRun::InvokeReference(const Routine& routine, const RefParam* params, int count) {
  CallScope scope(pc);
  if (routine.reference != nullptr) routine.reference(*this, params, count);
}

}  // namespace fn
