// SPDX-License-Identifier: MIT
#include "system/system_services.h"

namespace fn {

void SystemServices::DOSVER(RunTime& rt) { rt.ReturnInt(pc_.DosVersion()); }

// Three tests on the flag register and the stack; the first that decides
// gives the class. Every value loaded has the interrupt flag clear, so
// interrupts stay masked until the caller's flags are back.
void SystemServices::CPU(RunTime& rt) {
  const uint16_t callers = pc_.PushFlags();
  uint16_t answer = kCpu80386;

  pc_.PopFlags(0x0000);
  if ((pc_.PushFlags() & kTopFlagBits) == kTopFlagBits) {
    answer = kCpu8086;
  } else {
    const StackPointerTest sp = pc_.PushPopStackPointer();
    if (sp.pushed != sp.after) {
      answer = kCpuPushesNewSp;
    } else {
      pc_.PopFlags(kTopFlagBits);
      if ((pc_.PushFlags() & kTopFlagBits) == 0) answer = kCpu80286;
    }
  }

  pc_.PopFlags(callers);
  rt.ReturnInt(answer);
}

void SystemServices::FNLANNUM(RunTime& rt) { rt.ReturnInt(pc_.StationNumber()); }

void SystemServices::FNFILES(RunTime& rt) {
  const DosAnswer answer = pc_.SetHandleCount(rt.ParamInt(1));
  rt.ReturnInt(answer.ok ? 0 : static_cast<uint16_t>(answer.value & 0xFF));
}

void SystemServices::FNCHDIR(RunTime& rt) { Directory(rt, &Platform::ChangeDirectory); }
void SystemServices::FNMKDIR(RunTime& rt) { Directory(rt, &Platform::MakeDirectory); }
void SystemServices::FNRMDIR(RunTime& rt) { Directory(rt, &Platform::RemoveDirectory); }

void SystemServices::Directory(RunTime& rt, DirectoryRequest request) {
  if (!CopyPath(rt.ParamString(1))) {
    rt.ReturnLogical(0);
    return;
  }
  const DosAnswer answer = (pc_.*request)(path_);
  rt.ReturnLogical(answer.ok ? 1 : 0);
}

// Copies the text with its zero byte into the buffer, unchanged. A missing
// text or one too long for the buffer is refused and the buffer left as it
// was: a shortened path could name another directory.
bool SystemServices::CopyPath(const char* text) {
  if (text == nullptr) return false;
  size_t length = 0;
  while (text[length] != '\0') {
    if (length == kMaxPathLength) return false;
    ++length;
  }
  for (size_t i = 0; i < length; ++i) path_[i] = text[i];
  path_[length] = '\0';
  return true;
}

}  // namespace fn
