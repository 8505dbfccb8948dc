#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# GRAPHICS from a Harbour program under GTWIN and `fnrun.exe picture`, each
# run by Wine in an 80 x 25 tmux window (Wine's console is the terminal it
# starts in): the two screens must hold the same glyphs in the same PC
# colours, cell for cell. graphics_tmux.sh does the looking and comparing;
# here each program is a command that starts it under Wine.
#   graphics_tmux_windows.sh WINE_RUN PREFIX GRAPHICS_EXE FNRUN_EXE
set -euo pipefail
wine_run=$1 prefix=$2 graphics=$3 fnrun=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '#!/bin/sh\nexec %q %q %q "$@"\n' "$wine_run" "$prefix" "$graphics" > "$dir/graphics"
printf '#!/bin/sh\nexec %q %q %q "$@"\n' "$wine_run" "$prefix" "$fnrun" > "$dir/fnrun"
chmod +x "$dir/graphics" "$dir/fnrun"
"$(dirname "$0")/graphics_tmux.sh" "$dir/graphics" "$dir/fnrun"
