#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# suspend_program in a tmux window: the viewer appears (the terminal was
# taken back after a Suspended scope), Esc leaves it, and when the program
# has ended the window holds each line it printed, in order, and nothing
# of the PC's screen.
#   suspend_tmux.sh PROGRAM
set -euo pipefail
program=$1
command -v tmux >/dev/null || { echo "tmux is needed for this test"; exit 1; }

dir=$(mktemp -d)
sock=fnlib-suspend-$$
tmux_() { LC_ALL=C.UTF-8 tmux -u -L "$sock" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

screen() { tmux_ capture-pane -p -t fn; }
wait_for() {
  for _ in $(seq 1 100); do
    screen | grep -q "$1" && return 0
    sleep 0.1
  done
  echo "the window never showed '$1'; it shows:"; screen
  exit 1
}

tmux_ new-session -d -s fn -x 80 -y 25 \
  "cd '$dir' && TERM=xterm '$program'; echo \"ended with \$?\"; sleep 60"
wait_for "a line in the viewer"
tmux_ send-keys -t fn Escape
wait_for "ended with 0"
got=$(screen | grep -v '^$')
want="printed before the run
printed while suspended
printed after the viewer
ended with 0"
if [[ "$got" != "$want" ]]; then
  echo "after the program the window shows:"; echo "$got"
  echo "but should show:"; echo "$want"
  exit 1
fi
echo "every line the program printed is there, and none of the PC's screen"
