// SPDX-License-Identifier: MIT
#pragma once
// One run of the program: the state of every routine that lives for the
// whole run, and the calls by name. A test starts a run from scratch by
// making a new one.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "frame/table.h"
#include "frame/value.h"
#include "platform/error.h"
#include "platform/platform.h"
#include "program/subsystems.h"

namespace fn {

// A call names a routine that is not in the table.
class UnknownRoutine : public Error {
 public:
  explicit UnknownRoutine(const std::string& name)
      : Error("unknown routine " + name), name_(name) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// Tells the platform that a routine starts, and that it ends however it
// leaves.
class RoutineScope {
 public:
  explicit RoutineScope(Platform& pc) : pc_(pc) { pc_.RoutineStarted(); }
  ~RoutineScope() { pc_.RoutineEnded(); }
  RoutineScope(const RoutineScope&) = delete;
  RoutineScope& operator=(const RoutineScope&) = delete;

 private:
  Platform& pc_;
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
  // Inline: it is on every call's path.
  void Invoke(const Routine& routine, RunTime& runTime) {
    RoutineScope scope(pc);
    if (routine.plain != nullptr) routine.plain(*this, runTime);
  }
  void InvokeReference(const Routine& routine, const RefParam* params, int count);

  Platform& pc;
  // One object of every subsystem: docCodes, screenFields, windows, picture,
  // viewer, system, speakerMouse.
#define FN_MEMBER(Class, member) Class member;
  FN_SUBSYSTEMS(FN_MEMBER)
#undef FN_MEMBER

  // The object of a subsystem's class.
  template <class Subsystem>
  Subsystem& Get();

 private:
  Frame frame_;
};

#define FN_GET(Class, member)              \
  template <>                              \
  inline Class& ProgramRun::Get<Class>() { \
    return member;                         \
  }
FN_SUBSYSTEMS(FN_GET)
#undef FN_GET

}  // namespace fn
