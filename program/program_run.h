#pragma once
// One run of the program: the state of every routine that lives for the
// whole run, and the calls by name. A test starts a run from scratch by
// making a new one.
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
  // entered in, and gives its result. Throws UnknownRoutine.
  Value Call(std::string_view name, std::vector<Value> args);
  Value Call(const Routine& routine, std::vector<Value> args);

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
