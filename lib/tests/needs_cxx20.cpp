// SPDX-License-Identifier: MIT
// Compiled as C++17 by a test, which wants the header's own #error.
#include <fnlib/fnlib.h>

int main() { return 0; }
