// SPDX-License-Identifier: MIT
#pragma once
// GoogleTest prints a Value as the application's language writes it.
#include <fnlib/fnlib.h>

#include <ostream>

namespace fnlib {
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.Literal(); }
}  // namespace fnlib
