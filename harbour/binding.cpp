// SPDX-License-Identifier: MIT
#include "harbour/binding.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <vector>

#include "hbapi.h"
#include "hbapierr.h"
#include "hbapiitm.h"

#include "harbour/harbour_pc.h"
#include "program/program_run.h"
#include "statement/number.h"
#include "statement/value.h"

namespace fn::harbour {

namespace {

// The six operations over Harbour's parameter stack: nothing is copied.
class HarbourRunTime final : public RunTime {
 public:
  const char* ParamString(int n) override { return hb_parc(n); }  // null unless a string

  uint16_t ParamInt(int n) override {
    PHB_ITEM item = hb_param(n, HB_IT_NUMERIC);
    if (item == nullptr) return 0;
    if (HB_IS_NUMINT(item)) return static_cast<uint16_t>(hb_itemGetNInt(item));
    return statement::WholeLow16(hb_itemGetND(item));
  }

  void ReturnInt(uint16_t value) override { hb_retni(static_cast<int16_t>(value)); }
  void ReturnLogical(uint16_t value) override { hb_retl(value != 0); }
  // The routines' answers are short (a document code is two characters):
  // counted here, they spare hb_retc's call of strlen.
  void ReturnString(const char* text) override {
    if (text == nullptr || text[0] == '\0') return hb_retc_null();
    size_t length = text[1] == '\0' ? 1 : 2;
    if (length == 2 && text[2] != '\0') length += std::strlen(text + 2);
    hb_retclen(text, length);
  }
  void ReturnNil() override {}
};

// The reference form: pointers to the first eight parameters' values.
struct ReferenceParams : fn::ReferenceArgs {
  ReferenceParams() {
    const int passed = hb_pcount();
    for (int n = 1; n <= passed && n <= kMaxRefParams; ++n) {
      statement::Literal v;
      if (HB_ISCHAR(n)) {
        v.kind = statement::ValueKind::Character;
        v.text = hb_parc(n);
        v.length = hb_parclen(n);
      } else if (HB_ISNUM(n)) {
        v.kind = statement::ValueKind::Floating;
        v.floating = hb_parnd(n);
      } else if (HB_ISLOG(n)) {
        v.kind = statement::ValueKind::Logical;
        v.logical = hb_parl(n) != 0;
      }
      Add(v);
    }
  }
};

struct Binding {
  HarbourConsole console;
  HarbourPc pc{console};
  ProgramRun run{pc};
  HarbourRunTime runTime;
  const Routine* const* routines = ProgramRun::Table().All().data();
  std::map<char, std::filesystem::path> drives;
};

// Made at the first call and kept to the program's end. Harbour calls its
// functions from one thread, so no guard is needed on this path.
Binding* theBinding = nullptr;

Binding& TheBinding() {
  if (theBinding == nullptr) {
    theBinding = new Binding;
    // At the program's end the last tone drains and the files close.
    std::atexit([] {
      delete theBinding;
      theBinding = nullptr;
    });
  }
  return *theBinding;
}

}  // namespace

void SetDrive(char letter, const std::filesystem::path& dir) {
  Binding& b = TheBinding();
  auto drives = b.drives;
  drives[letter] = dir;
  b.pc.SetDrives(drives);
  b.drives = std::move(drives);
}

// One routine call on Harbour's screen, as the program run's own calls
// are: it starts and ends on the PC (HarbourPc, so the calls are direct).
class RoutineCall {
 public:
  explicit RoutineCall(HarbourPc& pc) : pc_(pc) { pc_.RoutineStarted(); }
  ~RoutineCall() { pc_.RoutineEnded(); }
  RoutineCall(const RoutineCall&) = delete;
  RoutineCall& operator=(const RoutineCall&) = delete;

 private:
  HarbourPc& pc_;
};

void CallRoutine(size_t index) {
  Binding& b = theBinding != nullptr ? *theBinding : TheBinding();
  const Routine& r = *b.routines[index];
  try {
    // The plain form, an index key's FNLDDOC among them, entered straight
    // from here: the shortest path from Harbour's stack to the routine.
    if (r.form == Form::Plain) {
      RoutineCall call(b.pc);
      if (r.plain != nullptr) r.plain(b.run, b.runTime);
    } else {
      ReferenceParams params;
      b.run.InvokeReference(r, params.refs, params.count);
    }
  } catch (const std::exception& e) {
    // Only the host can fail here (its terminal or sound device went away):
    // a run-time error of Harbour's own, never an exception through C.
    hb_errRT_BASE_SubstR(EG_ARG, 9000, e.what(), r.name, 0);
  }
}

}  // namespace fn::harbour

// The binding's own: a DOS drive letter for a host directory, as fnrun's
// --drive. C: is the program's current directory unless set here.
// FNSETDRIVE("D", "/srv/ledger") answers .T. when the directory is one.
HB_FUNC(FNSETDRIVE) {
  const char* letter = hb_parc(1);
  const char* dir = hb_parc(2);
  bool ok = false;
  if (letter != nullptr && dir != nullptr && hb_parclen(1) == 1) {
    const char d = static_cast<char>(letter[0] & ~0x20);
    std::error_code ec;
    if (d >= 'A' && d <= 'Z' && std::filesystem::is_directory(dir, ec)) {
      try {
        fn::harbour::SetDrive(d, std::filesystem::absolute(dir));
        ok = true;
      } catch (const std::exception&) {
      }
    }
  }
  hb_retl(ok);
}
