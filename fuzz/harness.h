// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets share: a drive C: of small fixture files, values of
// every kind drawn from the input, and one routine call on the strict PC
// with the checks that hold after any call.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/value.h"
#include "fuzz/strict_pc.h"
#include "program/program_run.h"

namespace fn::fuzz {

// A host directory for drive C:, made once a process and removed at its
// exit: a short text, an empty file, a file of long lines, one in a
// directory, a directory to remove, and a link to a directory outside the
// drive, which no routine may reach.
const std::filesystem::path& Drive();
// Puts the drive back as Drive() made it when a routine changed what
// stands in it (FNMKDIR, FNRMDIR), and gives the file outside it a new
// text. Called at the end of each input.
void RestoreDrive();
// The file beside the drive that LINKDIR leads to.
std::filesystem::path OutsideFile();
// Names that reach the fixtures, for the texts the generators choose.
const std::vector<std::string>& FixtureNames();

// The process's one strict PC, reset to these settings for each input
// rather than built anew: a new machine allocates and clears a megabyte.
StrictPc& Machine(ModelSettings settings);

// unit repeated to length bytes (the last copy cut short).
std::string Repeated(const std::string& unit, size_t length);

// A value of any kind: NIL, texts with NUL and FFh bytes, a fixture name or
// an action letter, integers and doubles of any size (NaN and the
// infinities among them), logicals.
Value AnyValue(FuzzedDataProvider& in);
// A key as the keyboard gives it: mostly the viewer's keys, at times any.
Key AnyKey(FuzzedDataProvider& in);

// Makes up to two DOS services fail, at a call of their own or at every
// call, with any error code.
void AnyFailures(FuzzedDataProvider& in, ModelPc& pc);

// Calls the routine on the strict PC, which allows what the routine may
// touch, and gives its answer. A routine that waits for a key when none is
// left is ended there (its open file closed) and gives nothing. Aborts when
// an answer breaks what every call of that routine keeps to, or a routine
// that ended leaves a file open, the speaker on or port 61h's other bits
// changed, or the flag register changed; or when anything outside the
// drive changed or was shown.
std::optional<Value> CallChecked(StrictPc& pc, ProgramRun& run, const Routine& routine,
                                 const std::vector<Value>& args);

}  // namespace fn::fuzz
