#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one statement file through fnrun (the modelled PC) and through
# FNRUN.COM under DOSBox, on copies of the same drive C:, and compares what
# each printed, line by line, then the exit status and the files left on
# the drive. A line that differs must be listed, with both texts, in the
# differences file.
#   compare.sh FNRUN FNRUN.COM DOSBOX-RUN FIXTURE DIFFERENCES CASE
set -euo pipefail
fnrun=$1 com=$2 dosbox_run=$3 fixture=$4 differences=$5 case_file=$6
name=$(basename "$case_file")

if ! command -v dosbox >/dev/null; then
  echo "dosbox is not installed: the comparison of $name with DOS is skipped (scripts/setup test installs it)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in model dos; do
  mkdir "$work/$side"
  cp -R "$fixture"/. "$work/$side"/
  cp "$case_file" "$work/$side/RUN.TXT"
done

# What each side printed, then its exit status and the drive's files (a
# directory with a slash at its end).
listing() {
  (cd "$1" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) | LC_ALL=C sort)
}
status=0
(cd "$work/model" && "$fnrun" --root . --script RUN.TXT) > "$work/model.out" 2> "$work/model.err" || status=$?
{ echo "exit status $status"; listing "$work/model"; } >> "$work/model.out"
status=0
"$dosbox_run" "$work/dos" "$com" RUN.TXT > "$work/dos.raw" 2> "$work/dos.err" || status=$?
if [ "$status" -ge 124 ]; then
  echo "$name: DOSBox did not run FNRUN.COM to its end:"; cat "$work/dos.err"; exit 1
fi
{ tr -d '\r' < "$work/dos.raw"; echo "exit status $status"; listing "$work/dos"; } > "$work/dos.out"

# The differences listed for this file: "### NAME line N" and then, in its
# block, "fnrun: TEXT" and "FNRUN.COM: TEXT".
declare -A allowed=()
entry="" model_text="" dos_text=""
while IFS= read -r line; do
  if [[ $line =~ ^###\ ([^ ]+)\ line\ ([0-9]+) ]]; then
    entry=""
    [ "${BASH_REMATCH[1]}" = "$name" ] && entry=${BASH_REMATCH[2]}
  elif [ -n "$entry" ] && [[ $line =~ ^\ +fnrun:\ +(.*)$ ]]; then
    model_text=${BASH_REMATCH[1]}
  elif [ -n "$entry" ] && [[ $line =~ ^\ +FNRUN\.COM:\ +(.*)$ ]]; then
    dos_text=${BASH_REMATCH[1]}
    allowed[$entry]="$model_text"$'\n'"$dos_text"
  fi
done < "$differences"

mapfile -t model < "$work/model.out"
mapfile -t dos < "$work/dos.out"
count=${#model[@]}
[ ${#dos[@]} -gt "$count" ] && count=${#dos[@]}
failed=0 listed=0
for ((i = 0; i < count; i++)); do
  m=${model[i]-(no line)} d=${dos[i]-(no line)}
  [ "$m" = "$d" ] && continue
  n=$((i + 1))
  if [ "${allowed[$n]-}" = "$m"$'\n'"$d" ]; then
    listed=$((listed + 1))
    unset "allowed[$n]"
    continue
  fi
  failed=1
  echo "$name line $n differs and is not listed in $(basename "$differences"):"
  echo "    fnrun:     $m"
  echo "    FNRUN.COM: $d"
done
for n in "${!allowed[@]}"; do
  failed=1
  echo "$name line $n is listed in $(basename "$differences") but the two agree there (or differ otherwise)"
done
if [ "$failed" -ne 0 ]; then
  [ -s "$work/model.err" ] && { echo "fnrun said:"; cat "$work/model.err"; }
  exit 1
fi
echo "$name: ${#model[@]} lines, every one alike or listed ($listed listed)"
