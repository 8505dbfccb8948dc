# SPDX-License-Identifier: MIT
# The ledger both viewer comparisons page through: 80 lines, every third
# one long enough to scroll sideways, CR LF line ends.
write_ledger() {
  for i in $(seq 1 80); do
    line="Line $i:"
    for k in $(seq 0 $((i % 3 == 0 ? 14 : 3))); do line="$line entry-$((i * 10 + k))"; done
    printf '%s\r\n' "$line"
  done > "$1"
}
