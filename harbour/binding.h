// SPDX-License-Identifier: MIT
#pragma once
// The routines as Harbour functions. Each function of a routine's name
// enters it with the parameters on Harbour's stack, through a run time that
// reads them in place, and leaves its result as the function's return
// value. One program run lives for the whole Harbour program, on a
// HarbourPc made at the first call.
#include <cstddef>
#include <filesystem>

namespace fn::harbour {

// Calls the routine at this place of the table with the current Harbour
// function's parameters.
void CallRoutine(size_t index);

// Makes a DOS drive letter stand for a host directory from now on.
void SetDrive(char letter, const std::filesystem::path& dir);

}  // namespace fn::harbour
