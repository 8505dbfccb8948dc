#pragma once
// One run of the program: the state of every routine that lives for the
// whole run, and the calls by name. A test starts a run from scratch by
// making a new one.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "doccode/doc_codes.h"
#include "frame/frame.h"
#include "frame/table.h"
#include "frame/value.h"
#include "platform/platform.h"
#include "screenread/screen_fields.h"
#include "sound/sound.h"
#include "system/system_services.h"
#include "viewer/viewer.h"
#include "window/window_mover.h"

namespace fn {

class UnknownRoutine : public std::runtime_error {
 public:
  explicit UnknownRoutine(const std::string& name)
      : std::runtime_error("unknown routine " + name), name_(name) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

class ProgramRun {
 public:
  explicit ProgramRun(Platform& platform);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Every routine of the system, found by name.
  static const RoutineTable& Table();

  // Calls the routine of that name with these parameters, in the form it is
  // entered in, and gives its result. Throws UnknownRoutine. The values are
  // not copied.
  Value Call(std::string_view name, std::span<const Value> args);
  Value Call(const Routine& routine, std::span<const Value> args);
  Value Call(std::string_view name, std::initializer_list<Value> args) {
    return Call(name, std::span<const Value>(args.begin(), args.size()));
  }
  Value Call(const Routine& routine, std::initializer_list<Value> args) {
    return Call(routine, std::span<const Value>(args.begin(), args.size()));
  }

  // For a caller with a run time of its own (a host language's parameter
  // stack): enters a plain-form routine with it, or a reference-form one with
  // its pointers. The platform hears the start and the end either way.
  void Invoke(const Routine& routine, RunTime& runTime);
  void InvokeReference(const Routine& routine, const RefParam* params, int count);

  Platform& pc;
  DocCodes docCodes;
  ScreenFields screenFields;
  WindowMover windows;
  Viewer viewer;
  SystemServices system;
  Sound sound;

 private:
  Frame frame_;
};

// The routines of each subsystem, as the table lists them.
RoutineList DocCodeRoutines();
RoutineList ScreenReadRoutines();
RoutineList WindowRoutines();
RoutineList PictureRoutines();
RoutineList ViewerRoutines();
RoutineList SystemRoutines();
RoutineList SoundRoutines();

}  // namespace fn
