#!/bin/sh
# SPDX-License-Identifier: MIT
# fnrun.exe on the Windows console: Wine runs it in a tmux window, the test
# types keys and reads the window back, and after each key compares it with
# what the headless run of the same keys dumps; the colours are checked on
# one row. Then Esc ends the run, with
# status 0 and the console given back; and a console smaller than 80 x 25
# gets the message a small terminal gets. (Wine's console keeps the size the
# terminal had at its start, so growing it is not tried here.)
#
#   console_e2e.sh WINE_RUN PREFIX FNRUN_EXE WORK_DIR
set -eu
wine_run=$1 prefix=$2 fnrun=$3 work=$4
command -v tmux >/dev/null || { echo "tmux is needed for this test"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# 80 lines, every third wider than the window.
i=1
while [ $i -le 80 ]; do
  printf 'Line %d:' $i
  k=0
  n=3
  [ $((i % 3)) -eq 0 ] && n=14
  while [ $k -lt $n ]; do printf ' entry-%d' $((i * 10 + k)); k=$((k + 1)); done
  printf '\r\n'
  i=$((i + 1))
done > ledger.txt

socket=fnlib-windows-e2e-$$
tm() { LC_ALL=C.UTF-8 tmux -u -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true' EXIT

# Lines without trailing blanks or carriage returns, and no blank lines at
# the end: the window as tmux captures it, the dump as fnrun writes it.
trimmed() {
  tr -d '\r' | sed 's/ *$//' | awk '{ line[NR] = $0; if ($0 != "") last = NR } END { for (i = 1; i <= last; i++) print line[i] }'
}
headless() { "$wine_run" "$prefix" "$fnrun" --keys "${1}Esc" --dump - view ledger.txt | trimmed; }

# Waits up to a minute (Wine's first start is slow) for the window to show
# the file $1 holds, or to hold the text $1 with -t.
wait_for() {
  tries=0
  while [ $tries -lt 600 ]; do
    tm capture-pane -p -t e2e | trimmed > window
    if [ "$1" = -t ]; then
      grep -q -- "$2" window && return 0
    elif cmp -s window "$1"; then
      return 0
    fi
    sleep 0.1
    tries=$((tries + 1))
  done
  echo "FAIL: the window is not as it should be $3:"
  if [ "$1" = -t ]; then echo "(no \"$2\")"; cat window; else diff "$1" window || true; fi
  exit 1
}

tm new-session -d -s e2e -x 80 -y 25 \
  "'$wine_run' '$prefix' '$fnrun' view ledger.txt; echo fnrun-exit=\$?; sleep 600"
headless "" > want
grep -q "Line 1:" want || { echo "FAIL: the headless dump holds no page:"; cat want; exit 1; }
wait_for want "" "on the first page"
# The colours: the text is yellow on blue (1Eh), which must reach the
# terminal as bright yellow (93) on blue (44): the PC's colour bits are the
# console's.
sgr() { grep -E -q "\[([0-9]+;)*$1(;[0-9]+)*m"; }
row=$(tm capture-pane -e -p -t e2e | sed -n 4p)
echo "$row" | sgr 93 && echo "$row" | sgr 44 || {
  echo "FAIL: the text is not yellow on blue:"
  echo "$row" | cat -v
  exit 1
}

# tmux's key, the key's name for --keys. End goes as xterm's sequence: Wine's
# console knows it, and not the one tmux sends for End.
typed=""
for pair in "NPage PgDn" "S-Right S-Right" "-H:1b:5b:46 End" "C-c Ctrl-C"; do
  set -- $pair
  typed="$typed$2 "
  headless "$typed" > want
  case $1 in
    -H:*) tm send-keys -t e2e -H $(echo "${1#-H:}" | tr ':' ' ') ;;
    *) tm send-keys -t e2e "$1" ;;
  esac
  wait_for want "" "after $typed"
done

tm send-keys -t e2e Escape
wait_for -t "fnrun-exit=0" "after Esc"
if grep -q "Line " window; then
  echo "FAIL: the run's screen is still shown after Esc:"
  cat window
  exit 1
fi
tm kill-server
socket=$socket-small  # a server of its own: the last one may still be going

tm new-session -d -s e2e -x 60 -y 20 \
  "'$wine_run' '$prefix' '$fnrun' view ledger.txt; echo fnrun-exit=\$?; sleep 600"
wait_for -t "fnrun needs 80 x 25" "in a 60 x 20 console"
grep -q "This terminal is 60 x 20." window || { echo "FAIL: no size in:"; cat window; exit 1; }
tm kill-server
socket=$socket-text

# Text on the console: a box character and an accented letter typed on the
# command line reach the screen as code page 437 has them, and come back as
# themselves in the results and in --dump CON; with standard output NUL
# (here /dev/null, which is no console either) the run is headless.
cat > text.sh <<'SCRIPT'
"$1" "$2" "$3" --headless '@ 0,0 SAY "╔é"' 'FNCURCHR(0,0)' 'FNCURCHR(0,1)' --dump CON
echo "text-exit=$?"
"$1" "$2" "$3" '@ 0,0 SAY "x"' 'FNDOC("11")' > /dev/null
echo "nul-exit=$?"
sleep 600
SCRIPT
tm new-session -d -s e2e -x 80 -y 40 "sh text.sh '$wine_run' '$prefix' '$fnrun'"
wait_for -t "nul-exit=" "after the text runs"
for want in '"\\xC9"' '"\\x82"' '^╔é$' 'text-exit=0' 'nul-exit=0'; do
  grep -q -- "$want" window || { echo "FAIL: no $want in:"; cat window; exit 1; }
done
echo "the viewer on the Windows console: as headless, and the console given back; its text as typed"
