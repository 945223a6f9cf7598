#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Types a burst of letters at the end of a 100 MB document in the real
# program and times it: the processor time the program spends on the burst,
# and the wall time until it is idle again. Each key once cost over half a
# second there (the repaint counted the characters from the start); the
# bound here is loose enough for a loaded machine, the benchmarks hold the
# real targets. Then 40 letters typed as a person types, with the recovery
# journal's writes and the peak memory measured. The letters must then be
# saved at the end of the file.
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

# Then as a person types, 40 letters 250 ms apart, with the recovery
# journal written as it is: its cost is the edits, not the page.
slow=uvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh
io() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$app_pid/io"; }
hwm() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$app_pid/status"; }
sleep 6  # the burst's journal is written
wait_idle 30
c0=$(ticks)
w0=$(io write_bytes)
m0=$(hwm)
xdotool type --delay 250 "$slow"
sleep 6  # the last write waits for a pause
wait_idle 30
cpu_ms=$((($(ticks) - c0) * 1000 / hz))
written=$(($(io write_bytes) - w0))
peak_kb=$(($(hwm) - m0))
journal=$(ls "$XDG_STATE_HOME"/*/*.journal 2>/dev/null | head -1)
echo "typing ${#slow} letters 250 ms apart at the end of $size bytes: ${cpu_ms} ms of processor time in all, $((written / ${#slow})) bytes written a key, peak memory +${peak_kb} kB, journal ${journal:+$(stat -c %s "$journal")} bytes"
if [ -n "$journal" ] && [ "$written" -lt $((${#slow} * 65536)) ] && [ "$peak_kb" -lt 16384 ]; then
  pass "the recovery journal writes what was typed, not the page ($((written / ${#slow})) bytes a key, peak +${peak_kb} kB)"
else
  fail "the recovery journal writes what was typed, not the page (${journal:-no journal}, $written bytes for ${#slow} keys, peak +${peak_kb} kB)"
fi
slow_typed=$((${#burst} + ${#slow}))

xdotool key ctrl+s
for _ in $(seq 300); do
  [ "$(stat -c %s "$doc" 2>/dev/null)" -eq $((size + slow_typed)) ] && break
  sleep 0.05
done
wait_idle 30
if [ "$(stat -c %s "$doc")" -eq $((size + slow_typed)) ] && [ "$(tail -c $slow_typed "$doc")" = "$burst$slow" ]; then
  pass "the letters are saved at the end of the file"
else
  fail "the letters are saved at the end of the file (got $(stat -c %s "$doc") bytes ending $(tail -c 30 "$doc" | od -c | head -2))"
fi
finish
