// SPDX-License-Identifier: MIT
// What the compiler expects of a run time even in a freestanding program:
// the block moves it emits calls to, and the handler of a pure virtual call.
#include <stddef.h>
#include <stdint.h>

#include "realmode/real_pc.h"

extern "C" {

void* memcpy(void* to, const void* from, size_t n) {
  auto* d = static_cast<uint8_t*>(to);
  const auto* s = static_cast<const uint8_t*>(from);
  while (n-- > 0) *d++ = *s++;
  return to;
}

void* memmove(void* to, const void* from, size_t n) {
  auto* d = static_cast<uint8_t*>(to);
  const auto* s = static_cast<const uint8_t*>(from);
  if (d < s) {
    while (n-- > 0) *d++ = *s++;
  } else {
    while (n-- > 0) d[n] = s[n];
  }
  return to;
}

void* memset(void* to, int value, size_t n) {
  auto* d = static_cast<uint8_t*>(to);
  while (n-- > 0) *d++ = static_cast<uint8_t>(value);
  return to;
}

int memcmp(const void* a, const void* b, size_t n) {
  const auto* x = static_cast<const uint8_t*>(a);
  const auto* y = static_cast<const uint8_t*>(b);
  for (; n > 0; --n, ++x, ++y)
    if (*x != *y) return *x < *y ? -1 : 1;
  return 0;
}

void __cxa_pure_virtual() {
  static const char kMessage[] = "FNRUN: pure virtual call\r\n";
  fn::dos::WriteHandle(2, kMessage, sizeof kMessage - 1);
  fn::dos::Exit(1);
}

}  // extern "C"
