#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Adds a routine in a new file of an existing folder, in a scratch copy of
# the tree, as a contributor would: its member, its row and its source named
# in doccode/ and nowhere else. Then builds fnrun and FNRUN.COM there and
# calls the routine through both.
#   new_routine.sh SOURCE-TREE CXX GENERATOR
set -euo pipefail
src=$1 cxx=$2 generator=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir "$tree"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files of the work tree, as a fresh clone would have them, with
  # what is new and not ignored.
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' f; do if [ -e "$f" ]; then printf '%s\0' "$f"; fi; done |
     xargs -0 cp --parents -t "$tree")
else
  (cd "$src" && tar --exclude=./build -cf - .) | (cd "$tree" && tar -xf -)
fi

# The routine: a member of DocCodes, its row, its file.
sed -i 's|  void FNLDDOC(RunTime& rt);|&\n  void FNNEW(RunTime\& rt);|' "$tree/doccode/doccode.h"
sed -i 's|      {"FNLDDOC", &DocCodes::FNLDDOC},|&\n      {"FNNEW", \&DocCodes::FNNEW},|' "$tree/doccode/doccode_routines.h"
cat > "$tree/doccode/new_routine.cpp" <<'CPP'
#include "doccode/doccode.h"

namespace fn {

void DocCodes::FNNEW(RunTime& rt) { rt.ReturnInt(static_cast<uint16_t>(rt.ParamInt(1) + 1)); }

}  // namespace fn
CPP
sed -i 's|doccode.cpp)|doccode.cpp new_routine.cpp)|' "$tree/doccode/sources.cmake"
for f in doccode.h doccode_routines.h sources.cmake; do
  grep -q 'FNNEW\|new_routine' "$tree/doccode/$f" || { echo "new_routine.sh: doccode/$f took no line"; exit 1; }
done

build=$scratch/build
cmake -S "$tree" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release \
  -DFNLIB_TESTS=OFF -DFNLIB_BENCH=OFF > "$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log"; exit 1; }
cmake --build "$build" --target fnrun fnrun_dos -j4 > "$scratch/build.log" 2>&1 ||
  { tail -n 40 "$scratch/build.log"; exit 1; }

expect='42'
got=$("$build/fnrun" 'FNNEW(41)')
[ "$got" = "$expect" ] || { echo "fnrun answered FNNEW(41) with '$got', not $expect"; exit 1; }
echo "fnrun: FNNEW(41) = $got"

if ! command -v dosbox >/dev/null; then
  echo "dosbox is not installed: FNRUN.COM was built with FNNEW, but not run (scripts/setup test installs it)"
  exit 77
fi
mkdir "$scratch/drive"
printf 'FNNEW(41)\r\n' > "$scratch/drive/RUN.TXT"
got=$("$tree/scripts/dosbox-run" "$scratch/drive" "$build/dos/FNRUN.COM" RUN.TXT | tr -d '\r')
[ "$got" = "$expect" ] || { echo "FNRUN.COM answered FNNEW(41) with '$got', not $expect"; exit 1; }
echo "FNRUN.COM: FNNEW(41) = $got"
