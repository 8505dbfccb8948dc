// SPDX-License-Identifier: MIT
#include "program/program_run.h"

#include <array>
#include <iterator>
#include <type_traits>
#include <utility>

namespace fn {

namespace {

// A subsystem's object is made on the PC when its class takes one.
template <class Subsystem>
Subsystem Make(Platform& pc) {
  // The choice is made at compile time and the other branch is dropped, so a class needs only one
  // of the two constructors. The object is built directly in the member it initializes, so the
  // class need not be movable.
  if constexpr (std::is_constructible_v<Subsystem, Platform&>) {
    return Subsystem(pc);
  } else {
    return Subsystem();
  }
}

// The table's entries call the member that a subsystem's row names.
template <class Subsystem, size_t I>
void PlainThunk(ProgramRun& run, RunTime& rt) {
  (run.Get<Subsystem>().*(Routines<Subsystem>::rows[I].plain))(rt);
}

// Made once for each row, so the member is fixed at compile time and the table can hold a plain
// function pointer.
template <class Subsystem, size_t I>
void ReferenceThunk(ProgramRun& run, const RefParam* params, int count) {
  (run.Get<Subsystem>().*(Routines<Subsystem>::rows[I].reference))(params, count);
}

template <class Subsystem, size_t I>
constexpr Routine EntryOf() {
  constexpr auto& row = Routines<Subsystem>::rows[I];
  // Just one of the two entry pointers is set, matching the form, and the other stays null. The
  // entry keeps a pointer to the row's about, not a copy.
  if constexpr (!row.referenceForm) {
    return {row.name, Form::Plain, &PlainThunk<Subsystem, I>, nullptr, &row.about};
  } else {
    return {row.name, Form::Reference, nullptr, &ReferenceThunk<Subsystem, I>, &row.about};
  }
}

template <class Subsystem, size_t... I>
constexpr std::array<Routine, sizeof...(I)> EntriesOf(std::index_sequence<I...>) {
  return {EntryOf<Subsystem, I>()...};
}

template <class Subsystem>
constexpr auto kEntries =
    EntriesOf<Subsystem>(std::make_index_sequence<std::size(Routines<Subsystem>::rows)>());

template <class Subsystem>
RoutineList ListOf() {
  // The list only points at the entries, which works because kEntries lives as long as the
  // program.
  return {kEntries<Subsystem>.data(), kEntries<Subsystem>.size()};
}

}  // namespace

// The leading comma lets each subsystem follow pc in the initializer list.
#define FN_INIT(Class, member) , member(Make<Class>(platform))
ProgramRun::ProgramRun(Platform& platform) : pc(platform) FN_SUBSYSTEMS(FN_INIT) {}
#undef FN_INIT

const RoutineTable& ProgramRun::Table() {
#define FN_LIST(Class, member) ListOf<Class>(),
  // Built on the first call and shared by all runs; entries are handed the run they work on with
  // each call.
  static const RoutineTable table({FN_SUBSYSTEMS(FN_LIST)});
#undef FN_LIST
  return table;
}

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
    // A reference routine has no result of its own, so the caller gets Nil.
    return Value::Nil();
  }
  frame_.Enter(args);
  Invoke(routine, frame_);
  return frame_.TakeResult();
}

void ProgramRun::InvokeReference(const Routine& routine, const RefParam* params, int count) {
  // The scope opens before the null check, so the platform hears a start and an end even when
  // there is nothing to call.
  RoutineScope scope(pc);
  if (routine.reference != nullptr) routine.reference(*this, params, count);
}

}  // namespace fn
