#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Types a burst of letters at the end of a 100 MB document in the real
# program and times it: the processor time the program spends on the burst,
# and the wall time until it is idle again. Each key once cost over half a
# second there (the repaint counted the characters from the start); the
# bound here is loose enough for a loaded machine, the benchmarks hold the
# real targets. The letters must then be saved at the end of the file.
# Uses the display in DISPLAY when there is one, else starts its own.
# Usage: tests/e2e/typing_at_end.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
need_tools Xvfb xdotool xdpyinfo

make_work
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  start_xvfb 191 240
fi
private_home
cd "$work"

mkdir "$work/doc"
doc="$work/doc/big.html"
printf '<P CLASS="x">text &amp; more</P>\r\n<!-- note -->\r\n<TD WIDTH="50%%">cell</TD>\r\n' >"$work/chunk"
for _ in $(seq 12); do cat "$work/chunk" "$work/chunk" >"$work/twice" && mv "$work/twice" "$work/chunk"; done
: >"$doc"
while [ "$(stat -c %s "$doc")" -lt 100000000 ]; do cat "$work/chunk" >>"$doc"; done
size=$(stat -c %s "$doc")

"$BIN" "$doc" >"$work/app.log" 2>&1 &
app_pid=$!
if ! wait_for_window '^Lumbrel - big.html$' 600 0.1; then
  fail "the program opens the 100 MB file"
  cat "$work/app.log"
  finish
fi
wait_idle 60
timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key ctrl+End
wait_idle 30

burst=abcdefghijklmnopqrst
hz=$(getconf CLK_TCK)
t0=$(date +%s%N)
c0=$(ticks)
xdotool type --delay 30 "$burst"
wait_idle 120
cpu_ms=$((($(ticks) - c0) * 1000 / hz))
wall_ms=$((($(date +%s%N) - t0) / 1000000))
echo "typing ${#burst} letters at the end of $size bytes: ${cpu_ms} ms of processor time, ${wall_ms} ms until idle"
# Well above the benchmark's targets, far below the half second a key it was.
if [ "$cpu_ms" -lt $((${#burst} * 100)) ]; then
  pass "${#burst} letters typed at the end of 100 MB take ${cpu_ms} ms of processor time"
else
  fail "${#burst} letters typed at the end of 100 MB take ${cpu_ms} ms of processor time (over $((${#burst} * 100)) ms)"
fi

xdotool key ctrl+s
for _ in $(seq 300); do
  [ "$(stat -c %s "$doc" 2>/dev/null)" -eq $((size + ${#burst})) ] && break
  sleep 0.05
done
wait_idle 30
if [ "$(stat -c %s "$doc")" -eq $((size + ${#burst})) ] && [ "$(tail -c ${#burst} "$doc")" = "$burst" ]; then
  pass "the letters are saved at the end of the file"
else
  fail "the letters are saved at the end of the file (got $(stat -c %s "$doc") bytes ending $(tail -c 30 "$doc" | od -c | head -2))"
fi
finish
