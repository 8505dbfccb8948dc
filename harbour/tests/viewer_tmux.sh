#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A Harbour program under GTTRM in an 80 x 25 tmux window pages with FNVIEW
# by keys typed (PgDn, Shift+Right, End, Ctrl+C, Shift+PgUp, Esc: Ctrl+C
# redraws where a PgDn would move); after each key the window
# must show, row for row, what fnrun's headless run of the same keys dumps.
#   viewer_tmux.sh VIEWER_PROGRAM FNRUN
set -euo pipefail
viewer=$1
fnrun=$2
command -v tmux >/dev/null || { echo "tmux is needed for this test"; exit 1; }

dir=$(mktemp -d)
sock=fnlib-harbour-$$
tmux_() { LC_ALL=C.UTF-8 tmux -u -L "$sock" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

. "$(dirname "$0")/ledger_fixture.sh"
write_ledger "$dir/LEDGER.TXT"

trimmed() { sed -e 's/[[:space:]]*$//'; }
want_after() {
  "$fnrun" --headless --quiet --root "$dir" --keys "$1" --dump - 'FNVIEW("LEDGER.TXT")' | tail -n +2 | trimmed
}
screen() { tmux_ capture-pane -p -t fn | trimmed; }

wait_for() {
  local want=$1 what=$2 got=""
  for _ in $(seq 1 100); do
    got=$(screen)
    [[ "$got" == "$want" ]] && return 0
    sleep 0.1
  done
  echo "after $what the window shows:"; echo "$got"
  echo "but the headless run dumps:"; echo "$want"
  exit 1
}

tmux_ new-session -d -s fn -x 80 -y 25 "cd '$dir' && TERM=xterm exec '$viewer'"
wait_for "$(want_after Esc)" "the start"
typed=""
for key in "NPage PgDn" "S-Right S-Right" "Home Home" "C-c Ctrl-C" "S-PPage S-PgUp" "End End"; do
  set -- $key
  typed="$typed$2 "
  tmux_ send-keys -t fn "$1"
  wait_for "$(want_after "${typed}Esc")" "$typed"
done
tmux_ send-keys -t fn Escape
wait_for "$(want_after "${typed}Esc")" "${typed}Esc"
echo "the viewer under GTTRM matches fnrun's dump after every key"
