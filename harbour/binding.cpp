// SPDX-License-Identifier: MIT
#include "harbour/binding.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <vector>

#include "hbapi.h"
#include "hbapicdp.h"
#include "hbapierr.h"
#include "hbapiitm.h"

#include "harbour/harbour_pc.h"
#include "platform/cp437.h"
#include "program/program_run.h"
#include "statement/number.h"
#include "statement/value.h"

namespace fn::harbour {

namespace {

// Texts cross between the program's code page and the PC's code page 437
// here, both ways. Under a code page that is 437 byte for byte (Harbour's
// default, EN) they pass as they are; under any other (UTF8EX, say) each
// text the program passes is converted, and refused with a run-time error
// naming the character when code page 437 lacks it, and each text a
// routine answers is converted back, so a screen cell reads back as the
// program wrote it.
class CodePage {
 public:
  // True when texts pass unconverted; asked at every call, since the
  // program may select another code page at any time.
  bool Same() {
    PHB_CODEPAGE cdp = hb_vmCDP();
    if (cdp != last_) {
      last_ = cdp;
      same_ = cdp == nullptr || (!HB_CDP_ISCUSTOM(cdp) && !HB_CDP_ISUTF8(cdp) &&
                                 cdp->uniTable != nullptr && cdp->uniTable->uniID != nullptr &&
                                 std::strcmp(cdp->uniTable->uniID, "cp437") == 0);
    }
    return same_;
  }

  // The program's text as code page 437; false with `refused` set when a
  // character has no code.
  bool In(const char* text, HB_SIZE length, std::string* out, std::string* refused) {
    PHB_CODEPAGE cdp = hb_vmCDP();
    utf8_.resize(hb_cdpStrAsUTF8Len(cdp, text, length, 0));
    utf8_.resize(hb_cdpStrToUTF8(cdp, text, length, utf8_.data(), utf8_.size()));
    return Utf8ToCp437Exact(utf8_, out, refused);
  }

  // Code page 437 text in the program's code page. A character that code
  // page lacks is Harbour's own stand-in for it.
  const std::string& Out(std::string_view cp437) { return FromUtf8(Cp437TextToUtf8(cp437)); }

  const std::string& FromUtf8(const std::string& utf8) {
    PHB_CODEPAGE cdp = hb_vmCDP();
    out_.resize(hb_cdpUTF8AsStrLen(cdp, utf8.data(), utf8.size(), 0));
    out_.resize(hb_cdpUTF8ToStr(cdp, utf8.data(), utf8.size(), out_.data(), out_.size()));
    return out_;
  }

 private:
  PHB_CODEPAGE last_ = nullptr;
  bool same_ = true;
  std::string utf8_, out_;
};

// The six operations over Harbour's parameter stack: under a code page 437
// program nothing is copied; under another the texts were converted before
// the call (Convert) and are read from here.
class HarbourRunTime final : public RunTime {
 public:
  explicit HarbourRunTime(CodePage& cp) : cp_(cp) {}

  // Converts every text parameter of the call under way, before the
  // routine runs; false, with the refusal, when one cannot be.
  bool Convert(std::string* refused) {
    converting_ = !cp_.Same();
    if (!converting_) return true;
    const int passed = hb_pcount() < kTracked ? hb_pcount() : kTracked - 1;
    for (int n = 1; n <= passed; ++n) {
      isText_[n] = false;
      if (!HB_ISCHAR(n)) continue;
      if (!cp_.In(hb_parc(n), hb_parclen(n), &texts_[n], refused)) return false;
      isText_[n] = true;
    }
    return true;
  }

  const char* ParamString(int n) override {
    if (!converting_) return hb_parc(n);  // null unless a string
    if (n < 1 || n >= kTracked || n > hb_pcount() || !isText_[n]) return nullptr;
    return texts_[n].c_str();
  }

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
    if (converting_) {
      const std::string& out = cp_.Out(std::string_view(text, length));
      return hb_retclen(out.data(), out.size());
    }
    hb_retclen(text, length);
  }
  void ReturnNil() override {}

 private:
  // The routines read their first few parameters; a text beyond these
  // reads as none.
  static constexpr int kTracked = 16;
  CodePage& cp_;
  bool converting_ = false;
  bool isText_[kTracked] = {};
  std::string texts_[kTracked];
};

// The reference form: pointers to the first eight parameters' values.
// Texts are converted as for the plain form (none when `cp` is null).
struct ReferenceParams : fn::ReferenceArgs {
  explicit ReferenceParams(CodePage* cp) {
    const int passed = hb_pcount();
    for (int n = 1; n <= passed && n <= kMaxRefParams; ++n) {
      statement::Literal v;
      if (HB_ISCHAR(n)) {
        v.kind = statement::ValueKind::Character;
        v.text = hb_parc(n);
        v.length = hb_parclen(n);
        std::string& text = texts[n - 1];
        if (cp != nullptr && cp->In(v.text, v.length, &text, &refused)) {
          v.text = text.c_str();
          v.length = text.size();
        } else if (cp != nullptr) {
          ok = false;
          return;
        }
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
  std::string texts[kMaxRefParams];
  std::string refused;
  bool ok = true;
};

struct Binding {
  HarbourConsole console;
  HarbourPc pc{console};
  ProgramRun run{pc};
  CodePage codePage;
  HarbourRunTime runTime{codePage};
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

namespace {

// A text the program passed has a character code page 437 lacks: a
// run-time error of Harbour's own, as for any argument a function refuses.
void Refuse(Binding& b, const std::string& why, const char* routine) {
  const std::string text = b.codePage.FromUtf8(why);
  hb_errRT_BASE_SubstR(EG_ARG, 9001, text.c_str(), routine, HB_ERR_ARGS_BASEPARAMS);
}

}  // namespace

void CallRoutine(size_t index) {
  Binding& b = theBinding != nullptr ? *theBinding : TheBinding();
  const Routine& r = *b.routines[index];
  try {
    // The plain form, an index key's FNLDDOC among them, entered straight
    // from here: the shortest path from Harbour's stack to the routine.
    if (r.form == Form::Plain) {
      std::string refused;
      if (!b.runTime.Convert(&refused)) return Refuse(b, refused, r.name);
      RoutineCall call(b.pc);
      if (r.plain != nullptr) r.plain(b.run, b.runTime);
    } else {
      ReferenceParams params(b.codePage.Same() ? nullptr : &b.codePage);
      if (!params.ok) return Refuse(b, params.refused, r.name);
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
// The directory goes to the system as Harbour's own file functions give
// their names (through _SET_OSCODEPAGE when the program sets one).
HB_FUNC(FNSETDRIVE) {
  const char* letter = hb_parc(1);
  char* free = nullptr;
  const char* dir = hb_parc(2) != nullptr ? hb_osEncodeCP(hb_parc(2), &free, nullptr) : nullptr;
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
  if (free != nullptr) hb_xfree(free);
  hb_retl(ok);
}
