#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Latency from key to screen in the real program: starts it under a private
# Xvfb with openbox on a page built from the corpus (Japanese, tabs,
# entities, CR LF) and on the same page with its line ends taken out (one
# line, as a minified page is), and times keys from the moment they reach
# the X server until the window shows them (build/bin/key_to_screen: a
# Damage event, then the pixels of the caret's row). Keys are "m" and
# BackSpace by turns, at the start, in the middle (found with the find
# dialog: a comment "<!-- lumbrel-middle -->" is put at the page's middle
# line end) and at the end, then Ctrl+End and Ctrl+Home by turns, each
# followed by a key. Prints the median and the worst of each, how many took
# over 33 ms (a key not shown in 10 s counts as 10 s), and the time
# from the start until the page is shown and the program first idle.
# Takes a few minutes at 100 MB; not part of test.sh.
# Usage: bench/key_to_screen.sh build/bin/lumbrel [KEYS [MEGABYTES]]
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY [KEYS [MEGABYTES]]}")
KEYS=${2:-300}
MB=${3:-100}
PROBE=$(dirname "$BIN")/key_to_screen
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../tests/e2e/lib.sh"
need_tools Xvfb openbox xdotool xdpyinfo xprop python3
[ -x "$PROBE" ] || { fail "$PROBE is missing (libxdamage-dev and libxtst-dev at configure time)"; finish; }

make_work
start_xvfb 241 290
start_wm
private_home
cd "$work"

python3 "$HERE/../tests/data/corpus/make_big_html.py" --mb "$MB" --eol crlf -o "$work/corpus.html" 2>/dev/null
python3 - "$work/corpus.html" "$work/page.html" <<'EOF'
import sys
text = open(sys.argv[1], "rb").read()
middle = text.index(b"\r\n", len(text) // 2) + 2
open(sys.argv[2], "wb").write(text[:middle] + b"<!-- lumbrel-middle -->" + text[middle:])
EOF
tr -d '\n\r' <"$work/page.html" >"$work/line.html"
rm "$work/corpus.html"

row() { printf '%-10s %-8s %-22s %5s %9s %9s %8s\n' "$@"; }
results=$work/results
row page place key count median_ms worst_ms over_33 >"$results"

# probe PAGE PLACE MODE N [JUMPS]: runs the probe on the program's window.
probe() {
  local out
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  if ! out=$("$PROBE" "$wid" "$3" "$4" ${5:-}); then
    fail "$1 $2: the probe found no caret to time"
    return
  fi
  while IFS=$'\t' read -r kind count median worst over; do
    row "$1" "$2" "$kind" "$count" "$median" "$worst" "$over" >>"$results"
  done <<<"$out"
}

# measure NAME FILE JUMPS: one start of the program on FILE and its cases;
# JUMPS is "ctrl" (Ctrl+End, Ctrl+Home) or "line" (End, Home). The text
# always ends with a line end, so the end of a one-line page is the end of
# its first line, a Left after Ctrl+End.
measure() {
  local name=$1 file=$2 jumps=$3 t0 shown idle
  # A state folder of its own: the journal of the last start's killed
  # copy would otherwise be offered back.
  export XDG_STATE_HOME="$work/state-$name"
  t0=$(date +%s%N)
  "$BIN" "$file" >"$work/app-$name.log" 2>&1 &
  app_pid=$!
  if ! wait_for_window "^Lumbrel - $(basename "$file")$" 6000 0.01; then
    fail "the program opens $name"
    return
  fi
  shown=$((($(date +%s%N) - t0) / 1000000))
  wait_idle 120
  idle=$((($(date +%s%N) - t0) / 1000000))
  echo "$name: $(stat -c %s "$file") bytes, window in ${shown} ms, idle ${idle} ms after the start"
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1

  xdotool key ctrl+Home
  wait_idle 60
  probe "$name" start keys "$KEYS"

  xdotool key alt+e f
  sleep 1
  xdotool type lumbrel-middle
  xdotool key Return
  wait_idle 60
  xdotool key Escape
  sleep 0.5
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  xdotool key Right
  wait_idle 60
  probe "$name" middle keys "$KEYS"

  xdotool key ctrl+End
  [ "$jumps" = line ] && xdotool key Left
  wait_idle 60
  probe "$name" end keys "$KEYS"

  [ "$jumps" = line ] && xdotool key Home && wait_idle 60
  probe "$name" jumps jumps $((KEYS / 6)) "$jumps"
  [ -n "${KEY_TO_SCREEN_SHOTS:-}" ] && import -window root "$KEY_TO_SCREEN_SHOTS/key_to_screen-$name.png"
  kill -KILL "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

measure lines "$work/page.html" ctrl
measure one-line "$work/line.html" line
cat "$results"
finish
