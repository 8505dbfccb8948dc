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

Value ProgramRun::Call(std::string_view name, std::vector<Value> args) {
  const Routine* r = Table().Find(name);
  if (r == nullptr) throw UnknownRoutine(std::string(name));
  return Call(*r, std::move(args));
}

Value ProgramRun::Call(const Routine& routine, std::vector<Value> args) {
  if (routine.form == Form::Reference) {
    ReferenceArgs refs;
    MakeReferenceArgs(args, refs);
    routine.reference(*this, refs.refs, refs.count);
    return Value::Nil();
  }
  frame_.Enter(std::move(args));
  routine.plain(*this, frame_);
  return frame_.Result();
}

}  // namespace fn
