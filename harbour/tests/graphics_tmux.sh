#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# GRAPHICS from a Harbour program under GTTRM and `fnrun picture`, each in
# an 80 x 25 tmux window of a 256-colour terminal: the two screens must
# hold the same glyphs in the same PC colours, cell for cell (the colour
# numbers each program picks for the terminal may differ; what they stand
# for may not).
#   graphics_tmux.sh GRAPHICS_PROGRAM FNRUN
set -euo pipefail
graphics=$1
fnrun=$2
command -v tmux >/dev/null || { echo "tmux is needed for this test"; exit 1; }

sock=fnlib-graphics-$$
tmux_() { LC_ALL=C.UTF-8 tmux -u -L "$sock" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

# Each cell of a colour capture as its glyph and PC colours, "glyph:fg/bg";
# a blank shows no foreground. Terminal colours map to the nearest of the
# PC's sixteen.
cells() {
  perl -e '
    my @pc = (0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
              0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF);
    my @ansi = (0, 4, 2, 6, 1, 5, 3, 7);
    sub nearest { my ($r, $g, $b) = @_; my ($best, $bd) = (0, 1e9);
      for my $i (0 .. 15) { my $c = $pc[$i];
        my $d = (($c >> 16) - $r) ** 2 + ((($c >> 8) & 255) - $g) ** 2 + (($c & 255) - $b) ** 2;
        ($best, $bd) = ($i, $d) if $d < $bd; }
      return $best; }
    sub of256 { my $n = shift;
      return $n < 8 ? $ansi[$n] : $ansi[$n - 8] + 8 if $n < 16;
      if ($n >= 232) { my $v = 8 + ($n - 232) * 10; return nearest($v, $v, $v); }
      my @l = (0, 95, 135, 175, 215, 255); $n -= 16;
      return nearest($l[int($n / 36)], $l[int($n / 6) % 6], $l[$n % 6]); }
    binmode STDIN, ":utf8"; binmode STDOUT, ":utf8";
    while (my $line = <STDIN>) {
      chomp $line;
      my ($fg, $bg, $bold) = (7, 0, 0);
      my @out;
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;]*)m//) {
          my @p = split /;/, ($1 eq "" ? "0" : $1);
          while (@p) { my $p = shift @p;
            if ($p == 0) { ($fg, $bg, $bold) = (7, 0, 0) }
            elsif ($p == 1) { $bold = 1 } elsif ($p == 22) { $bold = 0 }
            elsif ($p >= 30 && $p <= 37) { $fg = $ansi[$p - 30] }
            elsif ($p >= 90 && $p <= 97) { $fg = $ansi[$p - 90] + 8 }
            elsif ($p >= 40 && $p <= 47) { $bg = $ansi[$p - 40] }
            elsif ($p >= 100 && $p <= 107) { $bg = $ansi[$p - 100] + 8 }
            elsif ($p == 39) { $fg = 7 } elsif ($p == 49) { $bg = 0 }
            elsif ($p == 38 || $p == 48) { my $k = shift @p; my $c;
              if ($k == 5) { $c = of256(shift @p) } else { $c = nearest(splice @p, 0, 3) }
              if ($p == 38) { $fg = $c } else { $bg = $c } } }
        } elsif ($line =~ s/^\e[^m]*m?//) {
        } else {
          my $g = substr($line, 0, 1, "");
          my $f = $bold && $fg < 8 ? $fg + 8 : $fg;
          push @out, $g eq " " ? " :-/$bg" : "$g:$f/$bg";
        }
      }
      push @out, " :-/0" while @out < 80;
      print join(" ", @out), "\n";
    }'
}

capture() {
  local name=$1 command=$2 got="" last=""
  tmux_ new-session -d -s "$name" -x 80 -y 25 "TERM=xterm-256color exec $command"
  # The picture is up once two looks a moment apart agree and show a half block.
  for _ in $(seq 1 100); do
    sleep 0.1
    got=$(tmux_ capture-pane -e -p -t "$name")
    [[ "$got" == "$last" && "$got" == *▀* ]] && break
    last=$got
  done
  tmux_ kill-session -t "$name"
  printf '%s\n' "$got" | cells
}

harbour=$(capture harbour "'$graphics'")
fnrun_screen=$(capture fnrun "'$fnrun' picture")
if [[ "$harbour" != "$fnrun_screen" ]]; then
  echo "GRAPHICS under Harbour and fnrun picture differ (row: glyph:fg/bg per cell):"
  diff <(printf '%s\n' "$harbour" | tr ' ' '\n' | nl) <(printf '%s\n' "$fnrun_screen" | tr ' ' '\n' | nl) | head -20
  exit 1
fi
echo "GRAPHICS under GTTRM shows what fnrun picture shows, in the same colours"
