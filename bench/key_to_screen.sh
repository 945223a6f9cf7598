#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Key to screen in the real program, under Xvfb and openbox: the page built
# from the corpus, and the same page with its line ends taken out (as a
# minified page is), each opened and typed into at its start and at its end
# (the first key there coming after the jump), KEYS keys each (200): as many
# letters typed as taken back.
# Prints, per case, the first key's latency and the median and worst of all.
# Usage: bench/key_to_screen.sh path/to/lumbrel path/to/key_to_screen [MB]
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 LUMBREL KEY_TO_SCREEN [MB]}")
TOOL=$(readlink -f "${2:?usage: $0 LUMBREL KEY_TO_SCREEN [MB]}")
MB=${3:-100}
KEYS=${KEYS:-200}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tests/e2e/lib.sh"
need_tools Xvfb openbox xdotool xdpyinfo python3

make_work
start_xvfb 300 360
start_wm
private_home
cd "$work"

python3 "$ROOT/tests/data/corpus/make_big_html.py" --mb "$MB" --eol lf -o "$work/page.html" 2>/dev/null
tr -d '\r\n' <"$work/page.html" >"$work/one-line.html"
echo >>"$work/one-line.html"

for page in ${PAGES:-page.html one-line.html}; do
  # A state folder of its own: the typing is not saved, and the next copy
  # must not find its recovery journal.
  export XDG_STATE_HOME="$work/state-$page" XDG_DATA_HOME="$work/data-$page"
  "$BIN" "$work/$page" >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window "^Lumbrel - $page\$" 1200 0.05 || { fail "$page opens"; finish; }
  wait_idle 120
  timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
  # The document window's text area, inside the main window.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  region="$((X + 2)) $((Y + 51)) 594 290"
  for spot in start end; do
    if [ "$spot" = start ]; then xdotool key ctrl+Home; else xdotool key ctrl+End Left; fi
    wait_idle 30
    echo "$page, $spot: $("$TOOL" $region "$KEYS")"
    [ -n "${SHOT:-}" ] && import -window root "$SHOT-$page-$spot.png"
    wait_idle 30
  done
  kill -KILL "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=""
done
finish
