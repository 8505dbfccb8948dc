// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets know of each routine: the facts its row gives
// (frame/routine_row.h), what every call answers, what memory it may touch
// and the parameters of the kinds and ranges it documents.
#include <string>

#include "frame/table.h"
#include "frame/value.h"

namespace fn::fuzz {

// The routine's row's facts; every routine of the table has them.
const RoutineAbout& FactsOf(const Routine& routine);

// Whether the answer is one the facts allow.
bool Allowed(const RoutineAbout& facts, const Value& answer);

// What the facts allow, for the message on an answer outside it.
std::string Expected(const RoutineAbout& facts);

}  // namespace fn::fuzz
