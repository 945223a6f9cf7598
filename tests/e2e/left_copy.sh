#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A start after a save in place was killed half-way: the file is torn and
# its old bytes are in a safe copy. The program offers the copy; 後で keeps
# it for the next start, 元に戻す puts the old bytes back exactly, 破棄
# removes it. Uses its own virtual X server with openbox.
# Usage: tests/e2e/left_copy.sh path/to/lumbrel [screenshot.png]
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY [SHOT]}")
SHOT=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
need_tools Xvfb xdotool xdpyinfo openbox cmp
make_work
start_xvfb 160 190
start_wm
private_home
copies="$XDG_STATE_HOME/lumbrel/save-copies"
mkdir -p -m 700 "$XDG_STATE_HOME" "$XDG_STATE_HOME/lumbrel" "$copies"

mkdir "$work/site%x"
doc="$work/site%x/page.html"
printf '<P>the old page</P>\r\n%.0s' $(seq 2000) >"$work/old.html"
# As a kill leaves it: new bytes up to a point, old ones after.
make_torn() {
  { printf 'NEW NEW NEW'; tail -c +12 "$work/old.html"; } >"$doc"
  name=$(python3 -c 'import sys; print(sys.argv[1].replace("%","%25").replace("/","%2F"))' "$doc")
  copy="$copies/$name~0123456789abcdef"
  cp "$work/old.html" "$copy"
}

# Starts the program without a file and answers the box with key $1.
answer() {
  "$BIN" >>"$work/app.log" 2>&1 &
  app_pid=$!
  if ! wait_visible '^lumbrel$' 200; then
    fail "the left copy is offered at start"
    return
  fi
  sleep 0.5
  [ -n "$SHOT" ] && [ "$1" = Return ] && import -window root "$SHOT"
  xdotool windowactivate --sync "$wid" 2>/dev/null
  xdotool key "$1"
  sleep 0.5
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

make_torn
answer Escape
[ -f "$copy" ] && ! cmp -s "$doc" "$work/old.html" && pass "後で leaves the copy and the file" || fail "後で leaves the copy and the file"
answer Return
cmp -s "$doc" "$work/old.html" && pass "元に戻す puts the old bytes back exactly" || fail "元に戻す puts the old bytes back exactly"
[ -z "$(ls -A "$copies")" ] && pass "the copy goes once put back" || fail "the copy goes once put back ($(ls -A "$copies"))"
make_torn
answer alt+d
[ -z "$(ls -A "$copies")" ] && ! cmp -s "$doc" "$work/old.html" && pass "破棄 removes the copy only" || fail "破棄 removes the copy only"
finish
