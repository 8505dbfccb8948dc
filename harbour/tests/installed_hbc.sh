#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the harbour component into a scratch prefix, moves the prefix,
# and builds and runs a program against the moved fnlib.hbc: the install
# must stand on its own, naming no path of the build tree.
#   installed_hbc.sh CMAKE BUILD_DIR HBMK2 PROGRAM.prg LIBDIR_IN_PREFIX
set -euo pipefail
cmake=$1 build=$2 hbmk2=$3 program=$4 libdir=$5
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$cmake" --install "$build" --component harbour --prefix "$dir/installed" >/dev/null
hbc=$dir/installed/$libdir/fnlib.hbc
[[ -f $hbc ]] || { echo "no fnlib.hbc at $libdir"; exit 1; }
if grep -qF "$build" "$hbc"; then
  echo "the installed fnlib.hbc names the build tree:"; cat "$hbc"; exit 1
fi
mv "$dir/installed" "$dir/moved"
mkdir "$dir/app"
cp "$program" "$dir/app/app.prg"
cd "$dir/app"
"$hbmk2" -q -gtstd app.prg "$dir/moved/$libdir/fnlib.hbc" -oapp >build.log 2>&1 ||
  { cat build.log; exit 1; }
./app </dev/null | tail -n 1
