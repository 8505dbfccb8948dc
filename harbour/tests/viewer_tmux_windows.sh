#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# FNVIEW from a Harbour program under GTWIN and from fnrun.exe, each run by
# Wine in an 80 x 25 tmux window (Wine's console is the terminal it starts
# in), paged by the same keys typed into both (PgDn, Shift+Right, Home,
# Shift+PgUp, End): after each key both windows must show what
# fnrun.exe's headless run of the same keys dumps, and the two must agree
# cell for cell in glyph and colour. Esc then ends the viewer, and the
# Harbour program leaves the last page standing.
#   viewer_tmux_windows.sh WINE_RUN PREFIX VIEWER_EXE FNRUN_EXE
set -euo pipefail
wine_run=$1 prefix=$2 viewer=$3 fnrun=$4
command -v tmux >/dev/null || { echo "tmux is needed for this test"; exit 1; }

dir=$(mktemp -d)
sock=fnlib-gtwin-viewer-$$
tmux_() { LC_ALL=C.UTF-8 tmux -u -L "$sock" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

. "$(dirname "$0")/ledger_fixture.sh"
write_ledger "$dir/LEDGER.TXT"

# Lines without trailing blanks or carriage returns, and no blank lines at
# the end: the window as tmux captures it, the dump as fnrun writes it.
trimmed() {
  tr -d '\r' | sed 's/[[:space:]]*$//' |
    awk '{ line[NR] = $0; if ($0 != "") last = NR } END { for (i = 1; i <= last; i++) print line[i] }'
}
want_after() {
  (cd "$dir" && "$wine_run" "$prefix" "$fnrun" --headless --quiet --keys "$1" --dump - 'FNVIEW("LEDGER.TXT")') |
    tail -n +2 | trimmed
}
screen() { tmux_ capture-pane -p -t "$1" | trimmed; }

# Waits up to a minute (Wine may be slow to start) for window $1 to show $2.
# With a fourth argument, for the window to hold the line $2.
wait_for() {
  local name=$1 want=$2 what=$3 text=${4:-} got=""
  for _ in $(seq 1 600); do
    got=$(screen "$name")
    [[ "$got" == "$want" ]] && return 0
    [[ -n "$text" ]] && grep -qxF -- "$want" <<<"$got" && return 0
    sleep 0.1
  done
  echo "after $what the $name window shows:"; echo "$got"
  echo "but the headless run dumps:"; echo "$want"
  exit 1
}
# Both windows as tmux holds them, colours included.
same_cells() {
  local harbour fnrun_cells
  harbour=$(tmux_ capture-pane -e -p -t harbour)
  fnrun_cells=$(tmux_ capture-pane -e -p -t fnrun)
  [[ "$harbour" == "$fnrun_cells" ]] && return 0
  echo "after $1 the two windows hold the same text in other colours:"
  diff <(printf '%s\n' "$harbour" | cat -v) <(printf '%s\n' "$fnrun_cells" | cat -v) | head -20
  exit 1
}

# Each program is typed at a cmd prompt in its window, as a user starts
# it. (Wine's console reads the terminal's keys only once a program of the
# console has read a key; cmd has, and GTWIN would wait for events first.)
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
for name in harbour fnrun; do
  tmux_ new-session -d -s "$name" -x 80 -y 25 "cd '$dir' && '$wine_run' '$prefix' cmd; sleep 600"
done
for name in harbour fnrun; do wait_for "$name" "$(windows_path "$dir")>" "cmd's start" -t; done
tmux_ send-keys -t harbour -l "$(windows_path "$viewer")"
tmux_ send-keys -t fnrun -l "$(windows_path "$fnrun") FNVIEW('LEDGER.TXT')"
for name in harbour fnrun; do tmux_ send-keys -t "$name" Enter; done
want=$(want_after Esc)
wait_for harbour "$want" "the start"
wait_for fnrun "$want" "the start"
same_cells "the start"

# tmux's key, the key's name for --keys. Home and End go as xterm's
# sequences: Wine's console knows them, and not the ones tmux sends. No
# Ctrl+C: Wine makes the terminal's Ctrl+C a Ctrl+C event whatever the
# console's input mode, which ends a Harbour program (and cmd), where
# Windows gives GTWIN, with processed input off, the key.
typed=""
for pair in "NPage PgDn" "S-Right S-Right" "-H:1b:5b:48 Home" "S-PPage S-PgUp" "-H:1b:5b:46 End"; do
  set -- $pair
  typed="$typed$2 "
  for name in harbour fnrun; do
    case $1 in
      -H:*) tmux_ send-keys -t "$name" -H $(echo "${1#-H:}" | tr ':' ' ') ;;
      *) tmux_ send-keys -t "$name" "$1" ;;
    esac
  done
  want=$(want_after "${typed}Esc")
  wait_for harbour "$want" "$typed"
  wait_for fnrun "$want" "$typed"
  same_cells "$typed"
done
for name in harbour fnrun; do tmux_ send-keys -t "$name" Escape; done
sleep 1
wait_for harbour "$want" "${typed}Esc"
# One more key ends the Harbour program; then both cmds end, and with them
# the Wine programs of the two consoles.
tmux_ send-keys -t harbour Enter
for name in harbour fnrun; do
  wait_for "$name" "$(windows_path "$dir")>" "the end" -t
  tmux_ send-keys -t "$name" -l exit
  tmux_ send-keys -t "$name" Enter
done
echo "FNVIEW under GTWIN shows what fnrun.exe shows after every key, in the same colours"
