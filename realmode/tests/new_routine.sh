#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Adds a routine in a new file of an existing folder, in a scratch copy of
# the tree, as CONTRIBUTING.md's recipe says: its member, its row and its
# source named in window/ and nowhere else. Then builds the whole tree there
# with its tests, runs the default suite (all but this test), and calls the
# routine through fnrun, its routine list, its manual page and FNRUN.COM.
#   new_routine.sh SOURCE-TREE CXX
set -euo pipefail
src=$1 cxx=$2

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

# The routine: a member of WindowMover, its row, its file, named in
# window/ (a folder of several files) and nowhere else.
folder=$tree/window
grep -q '^class WindowMover {$' "$folder/window_mover.h" ||
  { echo "new_routine.sh: window/window_mover.h has no class WindowMover"; exit 1; }
sed -i '/^class WindowMover {$/,/^ public:$/ s|^ public:$|&\n  void FNNEW(RunTime\& rt);|' "$folder/window_mover.h"
sed -i 's|static constexpr RoutineRow<WindowMover> rows\[\] = {|&\n      {"FNNEW", \&WindowMover::FNNEW, {"(n)", "n and one more", Answer::Number(-32768, 32767)}},|' \
  "$folder/window_routines.h"
cat > "$folder/new_routine.cpp" <<'CPP'
// SPDX-License-Identifier: MIT
#include "window/window_mover.h"

namespace fn {

void WindowMover::FNNEW(RunTime& rt) { rt.ReturnInt(static_cast<uint16_t>(rt.ParamInt(1) + 1)); }

}  // namespace fn
CPP
sed -i -E 's|^(fn_subsystem\(.*)\)$|\1 new_routine.cpp)|' "$folder/sources.cmake"
for f in window_mover.h window_routines.h sources.cmake; do
  grep -q 'FNNEW\|new_routine' "$folder/$f" || { echo "new_routine.sh: window/$f took no line"; exit 1; }
done
# Nothing outside window/ changed.
changed=$(diff -rq "$src" "$tree" 2>/dev/null | grep -v "^Only in $src" | grep -v "$tree/window" || true)
[ -z "$changed" ] || { echo "new_routine.sh: changed outside window/:"; echo "$changed"; exit 1; }

# The default preset's build and suite, as the README runs them.
build=$tree/build/default
(cd "$tree" && cmake --preset default -DCMAKE_CXX_COMPILER="$cxx" -DFNLIB_BENCH=OFF) \
  > "$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
(cd "$tree" && cmake --build --preset default -j4) > "$scratch/build.log" 2>&1 ||
  { grep -B2 -A20 'FAILED\|error' "$scratch/build.log" | head -n 60; exit 1; }
(cd "$tree" && ctest --preset default -j4 -E '^dos_new_routine$') > "$scratch/test.log" 2>&1 ||
  { grep -A30 'tests failed' "$scratch/test.log"; exit 1; }
echo "the default suite passes with FNNEW"

expect='42'
got=$("$build/fnrun" 'FNNEW(41)')
[ "$got" = "$expect" ] || { echo "fnrun answered FNNEW(41) with '$got', not $expect"; exit 1; }
echo "fnrun: FNNEW(41) = $got"
"$build/fnrun" routines | grep -q '^  FNNEW(n) *n and one more$' ||
  { echo "fnrun routines does not list FNNEW with its row's words"; exit 1; }
grep -q '^\.B FNNEW\\fR(\\fIn\\fR)$' "$build/fnrun.d/fnrun.1" ||
  { echo "the manual page has no entry for FNNEW"; exit 1; }

if ! command -v dosbox >/dev/null; then
  echo "dosbox is not installed: FNRUN.COM was built with FNNEW, but not run (scripts/setup test installs it)"
  exit 77
fi
mkdir "$scratch/drive"
printf 'FNNEW(41)\r\n' > "$scratch/drive/RUN.TXT"
got=$("$tree/scripts/dosbox-run" "$scratch/drive" "$build/dos/FNRUN.COM" RUN.TXT | tr -d '\r')
[ "$got" = "$expect" ] || { echo "FNRUN.COM answered FNNEW(41) with '$got', not $expect"; exit 1; }
echo "FNRUN.COM: FNNEW(41) = $got"
