#include "dos/routines.h"

#include "doccode/doc_codes.h"
#include "dos/real_pc.h"
#include "screenread/screen_fields.h"
#include "sound/sound.h"
#include "system/system_services.h"
#include "viewer/viewer.h"
#include "window/picture/graphics.h"
#include "window/window_mover.h"

namespace fn::dos {

namespace {

// The PC and each subsystem's state, for the whole run.
RealPc gPc;
DocCodes gDocCodes;
ScreenFields gScreenFields(gPc);
WindowMover gWindows(gPc);
Viewer gViewer(gPc);
SystemServices gSystem(gPc);
Sound gSound(gPc);

const DosRoutine kRoutines[] = {
    {"FNDOC", [](RunTime& rt) { gDocCodes.FNDOC(rt); }, nullptr},
    {"FNRDOC", [](RunTime& rt) { gDocCodes.FNRDOC(rt); }, nullptr},
    {"FNREV", [](RunTime& rt) { gDocCodes.FNREV(rt); }, nullptr},
    {"FNLDDOC", [](RunTime& rt) { gDocCodes.FNLDDOC(rt); }, nullptr},
    {"FNIL", [](RunTime& rt) { gScreenFields.FNIL(rt); }, nullptr},
    {"FNDEFGET", [](RunTime& rt) { gScreenFields.FNDEFGET(rt); }, nullptr},
    {"FNCURCHR", [](RunTime& rt) { gScreenFields.FNCURCHR(rt); }, nullptr},
    {"FNCSCAN1", [](RunTime& rt) { gScreenFields.FNCSCAN1(rt); }, nullptr},
    {"FNCSCAN2", [](RunTime& rt) { gScreenFields.FNCSCAN2(rt); }, nullptr},
    {"FNWINDOW", [](RunTime& rt) { gWindows.FNWINDOW(rt); }, nullptr},
    {"FNSCROLL", [](RunTime& rt) { gWindows.FNSCROLL(rt); }, nullptr},
    {"GRAPHICS", [](RunTime&) { GRAPHICS(gPc); }, nullptr},
    {"FNVIEW", [](RunTime& rt) { gViewer.FNVIEW(rt); }, nullptr},
    {"DOSVER", [](RunTime& rt) { gSystem.DOSVER(rt); }, nullptr},
    {"CPU", [](RunTime& rt) { gSystem.CPU(rt); }, nullptr},
    {"FNLANNUM", [](RunTime& rt) { gSystem.FNLANNUM(rt); }, nullptr},
    {"FNFILES", [](RunTime& rt) { gSystem.FNFILES(rt); }, nullptr},
    {"FNCHDIR", [](RunTime& rt) { gSystem.FNCHDIR(rt); }, nullptr},
    {"FNMKDIR", [](RunTime& rt) { gSystem.FNMKDIR(rt); }, nullptr},
    {"FNRMDIR", [](RunTime& rt) { gSystem.FNRMDIR(rt); }, nullptr},
    {"SOUND", nullptr, [](const RefParam* params, int count) { gSound.SOUND(params, count); }},
    {"FNMRESET", [](RunTime& rt) { gSound.FNMRESET(rt); }, nullptr},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

RealPc& ThePc() { return gPc; }

const DosRoutine* FindRoutine(const char* name, size_t length) {
  for (const DosRoutine& r : kRoutines) {
    size_t i = 0;
    while (i < length && r.name[i] != '\0' && Upper(name[i]) == r.name[i]) ++i;
    if (i == length && r.name[i] == '\0') return &r;
  }
  return nullptr;
}

}  // namespace fn::dos
