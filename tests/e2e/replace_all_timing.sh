#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Replace All through the program's own Replace dialog on a 10 MB page made
# from the corpus, about 100,000 matches of class=" in either case, timed by
# the program's processor time and the wall time until it is idle again.
# Each match once cost a selection, an X selection claim and a scroll (15 to
# 23 s in all); the bound here is loose enough for a loaded machine, the
# benchmarks hold the real target. The saved file must hold the replaced
# bytes. Uses the display in DISPLAY when there is one, else starts its own.
# Usage: tests/e2e/replace_all_timing.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
HERE=$(cd "$(dirname "$0")" && pwd)
CORPUS=${LUMBREL_CORPUS_DIR:-$HERE/../data/corpus}
. "$HERE/lib.sh"
need_tools Xvfb xdotool xdpyinfo python3 cmp

make_work
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  start_xvfb 241 290
fi
private_home
cd "$work"

# The page: the corpus's UTF-8 pages in name order with CR LF line ends,
# again and again up to 10 MB; and the bytes Replace All must leave.
mkdir "$work/doc"
doc="$work/doc/page.html"
matches=$(python3 - "$CORPUS" "$doc" "$work/expected" <<'PY'
import pathlib, re, sys
corpus, doc, expected = sys.argv[1:]
pages = []
for p in sorted(pathlib.Path(corpus).glob("*.html")):
    b = p.read_bytes()
    try:
        b.decode("utf-8")
    except UnicodeDecodeError:
        continue
    pages.append(re.sub(rb"\r?\n", b"\r\n", b))
text = bytearray()
while len(text) < 10_000_000:
    for b in pages:
        if len(text) >= 10_000_000:
            break
        text += b
pathlib.Path(doc).write_bytes(bytes(text))
out, n = re.subn(rb'(?i)class="', b'class="x ', bytes(text))
pathlib.Path(expected).write_bytes(out)
print(n)
PY
)
size=$(stat -c %s "$doc")
echo "page: $size bytes, $matches matches"
[ "${matches:-0}" -gt 50000 ] || { fail "the page made from the corpus has many matches ($matches)"; finish; }

visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_visible() {
  for _ in $(seq 50); do
    w=$(visible "$1")
    [ -n "$w" ] && return 0
    sleep 0.1
  done
  return 1
}

"$BIN" "$doc" >"$work/app.log" 2>&1 &
app_pid=$!
if ! wait_for_window '^Lumbrel - page.html$' 300 0.1; then
  fail "the program opens the 10 MB page"
  cat "$work/app.log"
  finish
fi
main=$wid
wait_idle 60
timeout 5 xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key ctrl+Home alt+e
sleep 0.3
xdotool key i
if ! wait_visible '置換'; then
  fail "the Edit menu opens the replace dialog"
  finish
fi
dlg=$w
timeout 5 xdotool windowfocus --sync "$dlg" 2>/dev/null
xdotool type --delay 40 'class="'
xdotool key Tab
xdotool type --delay 40 'class="x '
wait_idle 10

hz=$(getconf CLK_TCK)
t0=$(date +%s%N)
c0=$(ticks)
xdotool key alt+a
sleep 0.3
wait_idle 120
cpu_ms=$((($(ticks) - c0) * 1000 / hz))
wall_ms=$((($(date +%s%N) - t0) / 1000000))
echo "Replace All of $matches matches in $size bytes: ${cpu_ms} ms of processor time, ${wall_ms} ms until idle"
[ -n "${E2E_DIALOG_SHOTS:-}" ] && mkdir -p "$E2E_DIALOG_SHOTS" && import -window root "$E2E_DIALOG_SHOTS/replace-all-10mb.png"
if [ -n "$(visible lumbrel)" ]; then
  fail "Replace All with matches shows no message"
fi
# Well above the benchmark's target of a second, far below what it was.
if [ "$cpu_ms" -lt 5000 ]; then
  pass "Replace All of $matches matches in a 10 MB page takes ${cpu_ms} ms of processor time"
else
  fail "Replace All of $matches matches in a 10 MB page takes ${cpu_ms} ms of processor time (over 5000 ms)"
fi

timeout 5 xdotool windowfocus --sync "$dlg" 2>/dev/null
xdotool key Escape
sleep 0.3
timeout 5 xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key ctrl+s
for _ in $(seq 300); do
  cmp -s "$doc" "$work/expected" && break
  sleep 0.05
done
if cmp -s "$doc" "$work/expected"; then
  pass "the replaced page is saved byte for byte"
else
  fail "the replaced page is saved byte for byte (got $(stat -c %s "$doc") bytes, expected $(stat -c %s "$work/expected"))"
fi
finish
