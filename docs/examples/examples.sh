#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every command that README.md and docs/*.md show (their indented code
# lines) as written, from a scratch folder laid out as a clone with its
# build: build/default is the build under test, samples/ and scripts/ are
# the tree's, fnrun is on PATH as after an install. /opt/fnlib and
# /usr/local, where the pages install, are folders of the scratch folder.
# Each command is run headless, on a terminal in tmux with the keys that
# end it, or is skipped with one line saying why and what runs it instead;
# a command that none of the rules below names fails the test, so a new
# example is run from the day it is written.
#   examples.sh SOURCE_DIR BUILD_DIR LINK_FLAGS
set -o pipefail
source_dir=$1 build_dir=$2 link_flags=${3-}

scratch=$(mktemp -d)
trap 'tmux kill-server -L "fnlib-examples-$$" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build" "$scratch/bin" "$scratch/opt" "$scratch/usr"
ln -s "$build_dir" "$scratch/build/default"
ln -s "$build_dir/fnrun" "$scratch/bin/fnrun"
ln -s "$source_dir/scripts" "$scratch/scripts"
ln -s "$source_dir/bench" "$scratch/bench"
ln -s "$source_dir/fuzz" "$scratch/fuzz"
cp -R "$source_dir/samples" "$scratch/samples"
# The programs the pages build: app.cpp against fnlib, app.prg with Harbour.
cp "$source_dir/examples/pkgconfig/screenfields.cpp" "$scratch/app.cpp"
cp "$source_dir/harbour/tests/installed.prg" "$scratch/app.prg"
export PATH="$scratch/bin:$PATH"
export PKG_CONFIG_PATH="$scratch/opt/fnlib/lib/pkgconfig"
unset LD_LIBRARY_PATH

failed=0 ran=0 skipped=0 listed=0
fail() {
  echo "FAIL $where: $command"
  echo "     $*"
  failed=1
}
skip() {
  echo "skip $where: $*"
  skipped=$((skipped + 1))
}

# What the prose around the commands has done first: the install that the
# C++ examples build against (README, docs/using.md), and the recording
# that docs/fnrun.md checks with sox.
(cd "$scratch" && cmake --install build/default --prefix "$scratch/opt/fnlib" >/dev/null &&
  fnrun --headless --wav beep.wav 'SOUND(440, 9)' >/dev/null) || {
  echo "FAIL: the scratch install of the build or fnrun --wav failed"
  exit 1
}

# A command as the shell runs it: the install folders put in the scratch folder.
localised() {
  local c=$1
  c=${c//\/opt\/fnlib/$scratch/opt/fnlib}
  c=${c//\/usr\/local/$scratch/usr/local}
  printf '%s' "$c"
}

# Runs the command in the scratch folder's shell (state kept from line to
# line of one block), its output in $out and its status in $status.
run_here() {
  cd "$scratch" || exit 1
  eval "$(localised "$1")" >"$scratch/.out" 2>"$scratch/.err" </dev/null
  status=$?
  cd "$source_dir" || exit 1
  out=$(cat "$scratch/.out")
  ran=$((ran + 1))
}

# Runs the command on an 80 x 25 terminal in tmux, typing the keys given
# (tmux's names) one by one, and waits for it to end.
run_on_terminal() {
  local cmd=$1
  shift
  # Its comment would end the line tmux runs.
  [[ $cmd =~ ^(.*[^[:space:]])[[:space:]]+#[[:space:]] ]] && cmd=${BASH_REMATCH[1]}
  if ! command -v tmux >/dev/null; then
    skip "needs a terminal, and tmux is not installed (scripts/setup test installs it)"
    return
  fi
  local socket="fnlib-examples-$$" done="$scratch/.terminal-status"
  rm -f "$done"
  tmux -L "$socket" new-session -d -x 80 -y 25 \
    "cd '$scratch' && PATH='$PATH' $cmd; echo \$? > '$done'"
  sleep 0.5
  for key in "$@"; do
    sleep 0.5
    tmux -L "$socket" send-keys "$key" 2>/dev/null
  done
  # A slow start (a sanitizer build, a busy machine) may miss the keys:
  # after ten seconds they are typed once more.
  for i in $(seq 1 80); do
    [ -f "$done" ] && break
    if [ "$i" -eq 40 ]; then
      for key in "$@"; do tmux -L "$socket" send-keys "$key" 2>/dev/null; sleep 0.5; done
    fi
    sleep 0.25
  done
  ran=$((ran + 1))
  if [ ! -f "$done" ]; then
    fail "still running on the terminal after the keys $*:" \
      "$(tmux -L "$socket" capture-pane -p 2>/dev/null | head -5)"
    tmux -L "$socket" kill-server 2>/dev/null
  elif [ "$(cat "$done")" != 0 ]; then
    fail "ended with status $(cat "$done") on the terminal"
  fi
}

# The comment after a command, where it says what the command prints.
comment_of() {
  [[ $1 =~ [[:space:]]#[[:space:]]+(.*)$ ]] && printf '%s' "${BASH_REMATCH[1]}"
}

expect_ok() {
  [ "$status" -eq 0 ] || fail "ended with status $status: $(head -c 400 "$scratch/.err")"
}

# The printed lines, one after another, are what the comment says (a comma
# in the comment stands between two lines).
expect_printed() {
  expect_ok
  local want got
  want=$(comment_of "$command")
  want=${want//, / }
  got=$(printf '%s' "$out" | tr '\n' ' ')
  got=${got% }
  [ "$got" = "$want" ] || fail "printed '$got', not what its comment says ('$want')"
}

have_harbour() {
  [ -x /opt/harbour/bin/hbmk2 ] && [ -f "$build_dir/harbour/fnlib.hbc" ]
}
sanitized=0
[[ $link_flags == *-fsanitize* ]] && sanitized=1

# Every command, by the rule that names it.
check() {
  case $command in
    # Synopses and the lines of a listed difference, not commands.
    'fnrun [OPTIONS]'* | 'fnrun view FILE' | 'scripts/dosbox-run DIR PROGRAM'* | 'fuzz/run [--corpus'*)
      skip "a synopsis" ;;
    'fnrun: '* | 'FNRUN.COM: '*)
      listed=$((listed + 1)) ;;
    'find_package('* | 'target_link_libraries('* | 'set_target_properties('*)
      skip "CMake code: examples/cmake does this, built against an install by InstalledLibrary.ExamplesBuildAndRun" ;;
    # The builds of the tree; the demo at the end of the first one.
    *'&& ./build/default/fnrun')
      skip "the build before the demo: .ci/run runs the builds and their suites"
      where="$where (the demo)" run_on_terminal ./build/default/fnrun Escape Escape Escape Escape ;;
    *'&& bench/versus-less')
      skip "the build, then minutes of fnrun beside less on a terminal: by hand"
      [ -x "$scratch/bench/versus-less" ] || fail "bench/versus-less is not there" ;;
    'scripts/setup'* | *'cmake --preset '* | 'cmake --build --preset default')
      skip "a build of the tree: .ci/run runs the builds and their suites" ;;
    # Installs, into the scratch folder's /usr/local and /opt/fnlib.
    'cmake --install build/default --prefix '*)
      run_here "$command"; expect_ok ;;
    # Programs built against the install.
    'c++ -std=c++20 -o app app.cpp '*)
      if [ "$sanitized" -eq 1 ]; then
        skip "a sanitizer build's library needs the sanitizers' flags: InstalledLibrary.ExamplesBuildAndRun builds with them"
        return
      fi
      rm -f "$scratch/app"
      run_here "$command"; expect_ok
      # With the run path the program runs as it is; without, as the page says next.
      if [[ $command == *rpath* ]]; then
        (cd "$scratch" && ./app >/dev/null) || fail "the program it builds does not run"
      fi ;;
    'LD_LIBRARY_PATH=/opt/fnlib/lib ./app')
      [ "$sanitized" -eq 1 ] && { skip "no app in a sanitizer build (above)"; return; }
      run_here "$command"; expect_ok ;;
    # Harbour.
    '/opt/harbour/bin/hbmk2 '*)
      if ! have_harbour; then
        skip "Harbour is not at /opt/harbour or the build has no binding"
        return
      fi
      local build=${command%% && ./*}
      run_here "$build"; expect_ok
      if [[ $command == *'&& ./ledger' ]]; then
        [ -x "$scratch/ledger" ] || fail "hbmk2 made no ./ledger"
        skip "./ledger then waits for its user: Harbour.SampleLedgerKeepsItsVouchersOverARestart runs it typing its own keys"
      fi ;;
    # fnrun, headless, its answers as the comments give them.
    "fnrun 'FNDOC(\"11\")'"* | "fnrun '@ 5,0 SAY"* | 'fnrun --dos-version 3.30 '* | 'fnrun --tones - '*)
      run_here "$command"; expect_printed ;;
    "fnrun --root samples --keys \"PgDn Esc\" --dump - 'FNVIEW(\"REPORT.TXT\")'"*)
      run_here "$command"; expect_ok
      [ "$(printf '%s\n' "$out" | head -1)" = ".T." ] || fail "its first line is not .T." ;;
    'mkdir -p out && build/default/fnrun --shots out '* | 'build/default/fnrun --root samples '*'--png viewer.png'*)
      run_here "$command"; expect_ok ;;
    # fnrun on a terminal.
    'fnrun view samples/report.txt'* | 'ls -l | fnrun view -')
      run_on_terminal "$command" Escape ;;
    # docs/fnrun.md: the recording checked with sox.
    'sox '*)
      if ! command -v sox >/dev/null; then
        skip "sox is not installed (scripts/setup test installs it)"
        return
      fi
      run_here "$command"; expect_ok ;;
    # docs/dos-build.md: FNRUN.COM in DOSBox, then fnrun on the same file.
    'c=$(mktemp -d) && '* | "printf 'FNDOC(\"11\")"*)
      run_here "$command"; expect_ok ;;
    'scripts/dosbox-run "$c" build/default/dos/FNRUN.COM RUN.TXT')
      dos_out=""
      if ! command -v dosbox >/dev/null || [ ! -f "$build_dir/dos/FNRUN.COM" ]; then
        skip "needs DOSBox and the build's FNRUN.COM (scripts/setup test installs DOSBox)"
        return
      fi
      run_here "$command"; expect_ok
      dos_out=$(printf '%s\n' "$out" | tr -d '\r') ;;
    'build/default/fnrun --root "$c" --script "$c/RUN.TXT"'*)
      run_here "$command"; expect_ok
      if [ -n "${dos_out-}" ] && [ "$out" != "$dos_out" ]; then
        fail "does not print the same lines as FNRUN.COM did"
      fi ;;
    # docs/performance.md: each benchmark is there and lists its cases.
    'build/default/bench/'*'_bench'*)
      local program=${command%% *}
      if [ ! -x "$build_dir/${program#build/default/}" ]; then
        skip "the build has no benchmarks (FNLIB_BENCH is off)"
        return
      fi
      run_here "$program --benchmark_list_tests"; expect_ok
      skip "the benchmark itself takes minutes: by hand (its cases are listed)" ;;
    # The interleaved runs: the program is there and has every benchmark a
    # ratio names.
    'bench/interleaved build/default/bench/'*)
      [ -x "$scratch/bench/interleaved" ] || fail "bench/interleaved is not there"
      local program
      program=$(printf '%s\n' "$command" | awk '{print $2}')
      if [ ! -x "$build_dir/${program#build/default/}" ]; then
        skip "the build has no benchmarks (FNLIB_BENCH is off)"
        return
      fi
      run_here "$program --benchmark_list_tests"; expect_ok
      local ratio name
      for ratio in $(printf '%s\n' "$command" | grep -o -- '--ratio [^ ]*' | cut -d' ' -f2); do
        for name in $(printf '%s\n' "$ratio" | sed 's#/BM_# BM_#'); do
          printf '%s\n' "$out" | grep -q "^${name%%/*}" || fail "$program has no benchmark $name"
        done
      done
      skip "the interleaved runs take minutes: by hand (their benchmarks are there)" ;;
    'bench/versus-less'*)
      [ -x "$scratch/bench/versus-less" ] || fail "bench/versus-less is not there"
      skip "minutes of fnrun beside less on a terminal: by hand" ;;
    'fuzz/run --corpus '*)
      skip "hours of fuzzing: .ci/run runs fuzz/run 15" ;;
    # docs/windows.md and the Windows sections of docs/harbour.md: each is
    # run under Wine by a test of the windows preset.
    'fnrun.exe '*)
      skip "a Windows command line: Docs.WindowsExamplesRun runs it under Wine (windows preset)" ;;
    'cmake --build --preset windows --target msi'* | 'msiexec '*)
      skip "the MSI: InstalledLibrary.WindowsMsiInstallsAndRemoves makes it, installs and removes it under Wine (windows preset)" ;;
    'cmake --build --preset windows'*)
      skip "a build of the tree: .ci/run runs the builds and their suites" ;;
    'cmake -S app -B build -DCMAKE_TOOLCHAIN_FILE='*)
      skip "InstalledLibrary.WindowsExampleBuildsAgainstTheZip builds examples/cmake so against the unpacked ZIP (windows preset)" ;;
    'hbmk2 app.prg C:\'* | 'hbmk2 -plat=win '*)
      skip "Harbour.ZipHbcBuildsAProgramWithoutTheBuildTree builds a program so against the unpacked ZIP (windows preset, HARBOUR_WIN_ROOT set)" ;;
    *'wine build/windows/fnrun.exe '*)
      skip "needs the windows preset's build and a terminal: host/windows/tests/console_e2e.sh runs fnrun.exe under Wine in tmux" ;;
    *)
      fail "no rule of docs/examples/examples.sh runs or skips it: add one" ;;
  esac
}

# The indented code lines of a page, outside fenced blocks, a line ending
# in a backslash joined to the next; a blank line ends a block.
# Prints FILE:LINE<tab>BLOCK<tab>COMMAND.
commands_of() {
  awk -v page="$1" '
    /^```/ { fence = !fence; next }
    fence { next }
    /^    / && (blank || inblock) && $0 ~ /[^ ]/ {
      line = $0; sub(/^ +/, "", line)
      if (pending != "") { line = pending " " line; at = pendingAt } else { at = NR }
      if (line ~ /\\$/) { sub(/ *\\$/, "", line); pending = line; pendingAt = at; inblock = 1; next }
      pending = ""
      if (!inblock) block++
      inblock = 1
      print page ":" at "\t" block "\t" line
      blank = 0
      next
    }
    /^ *$/ { blank = 1; next }
    { blank = 0; inblock = 0 }
  ' "$source_dir/$1"
}

cd "$source_dir" || exit 1
pages=(README.md)
for page in docs/*.md; do pages+=("$page"); done
for page in "${pages[@]}"; do
  last_block=""
  while IFS=$'\t' read -r where block command; do
    [ "$block" != "$last_block" ] && unset c dos_out
    last_block=$block
    check
  done < <(commands_of "$page")
done
echo "examples: $ran run, $skipped skipped ($listed lines of docs/dos-differences.md's listed differences are text, not commands)"
[ "$failed" -eq 0 ]
