#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a virtual X server of its own: bad bytes on its
# running-copy socket, files with awkward names handed over by a second
# start, and a hundred documents opened and closed with the File menu's
# Close command while its memory is watched.
# Usage: tests/e2e/many_documents.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
CYCLES=${CYCLES:-100}
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xdpyinfo python3

make_work

start_xvfb 191 240

private_home
cd "$work"

title_is() { xdotool search --name "^$1\$" 2>/dev/null | head -1; }
# Waits up to 5 s for a main window titled exactly $1 (a regular expression).
wait_title() {
  local w=""
  for _ in $(seq 100); do
    w=$(title_is "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
# The File menu's Close command for the active document.
close_active() {
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key --delay 40 alt+f
  sleep 0.1
  xdotool key --delay 40 c
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }

"$BIN" >"$work/app.log" 2>&1 &
app_pid=$!
wid=$(wait_title 'Lumbrel - 無題1') || { fail "the program starts"; cat "$work/app.log"; finish; }
pass "the program starts"
close_active
wait_title 'Lumbrel' >/dev/null || fail "closing the empty document leaves the bare frame"

sock=$(find "$XDG_RUNTIME_DIR" -maxdepth 2 -type s | head -1)
folder=${sock%/*}
if [ -n "$sock" ] && [ $((0$(stat -c %a "$sock") & 077)) -eq 0 ] && [ "$(stat -c %u "$sock")" = "$(id -u)" ] &&
  [ "$(stat -c %a "$folder")" = 700 ] && [ "$(stat -c %u "$folder")" = "$(id -u)" ]; then
  pass "the running-copy socket is its user's alone ($(stat -c %a "$sock"), in a folder $(stat -c %a "$folder"))"
else
  fail "the running-copy socket is its user's alone (${sock:-none})"
fi

# Bad bytes, each on a connection of its own.
# A message cut short names cut.html, which exists: it must stay closed.
printf 'cut\r\n' >"$work/cut.html"
python3 - "$sock" "$work" <<'EOF' || fail "bad bytes could be sent"
import socket, sys, random, time
path = sys.argv[1]
def send(data, close=True):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    try:
        s.sendall(data)
    except OSError:
        pass  # dropped for being too big
    if close:
        s.close()
    return s
good = ("OPEN\n" + sys.argv[2] + "/cut.html.bak").encode() + b"\0"
for data in [b"", b"\0" * 100, b"GET / HTTP/1.0\r\n\r\n", b"OPEN\nrelative.html\0",
             b"OPEN\n/tmp/a\xff\xfe.html\0", good[:-5], good[:-1], good[:12], good + good,
             b"OPEN\n/" + b"a" * (1 << 20) + b"\0"]:
    send(data)
rng = random.Random(5)
for _ in range(200):
    send(bytes(rng.randrange(256) for _ in range(rng.randrange(1, 300))))
silent = send(b"OPEN\n/tmp/half", close=False)
time.sleep(0.5)
silent.close()
EOF
sleep 0.5
if kill -0 "$app_pid" 2>/dev/null && [ -n "$(title_is 'Lumbrel')" ] && [ -z "$(title_is 'Lumbrel - cut.html')" ]; then
  pass "bad bytes on the socket open nothing and the program goes on"
else
  fail "bad bytes on the socket open nothing and the program goes on"
fi

# Awkward names through a second start: the running copy opens the file,
# a typed mark saved with Ctrl+S lands in exactly that file.
i=0
while IFS= read -r -d '' name; do
  i=$((i + 1))
  printf 'x%d\r\n' "$i" >"$work/$name"
  timeout 10 "$BIN" "$work/$name" >/dev/null 2>&1
  rc=$?
  ok=""
  if [ $rc -eq 0 ] && wait_title 'Lumbrel - .*' >/dev/null; then
    sleep 0.3
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key --delay 40 ctrl+Home M ctrl+s
    for _ in $(seq 40); do
      [ "$(cat "$work/$name")" = "$(printf 'Mx%d\r' "$i")" ] && { ok=1; break; }
      sleep 0.05
    done
    close_active
    wait_title 'Lumbrel' >/dev/null
  fi
  shown=$(printf '%q' "$name")
  if [ -n "$ok" ]; then pass "a second start hands over $shown"; else fail "a second start hands over $shown (exit $rc)"; fi
done < <(printf '%s\0' 'a b  c.html' $'new\nline.html' '"q" '"'s'"'.html' '文書 ﾌｧｲﾙ.html' \
  'back\slash $HOME `id`.html' '100% done.html')

# A hundred documents: a warm-up round first, then the cycles, each opened
# by a second start and closed with the Close command.
for k in $(seq "$CYCLES"); do printf '<P>%d</P>\r\n' "$k" >"$work/doc$k.html"; done
cycle() {
  timeout 10 "$BIN" "$work/doc$1.html" >/dev/null 2>&1 || return 1
  wait_title "Lumbrel - doc$1.html" >/dev/null || return 1
  close_active
  wait_title 'Lumbrel' >/dev/null
}
broken=0
for k in $(seq $((CYCLES < 10 ? CYCLES : 10))); do cycle "$k" || broken=$((broken + 1)); done
sleep 1
before=$(rss_kb)
for k in $(seq "$CYCLES"); do cycle "$k" || broken=$((broken + 1)); done
sleep 1
after=$(rss_kb)
if kill -0 "$app_pid" 2>/dev/null && [ "$broken" -eq 0 ]; then
  pass "$CYCLES documents opened and closed, no crash"
else
  fail "$CYCLES documents opened and closed ($broken cycles went wrong)"
fi
growth=$(( ${after:-0} - ${before:-0} ))
echo "resident memory: ${before:-?} KB after the warm-up, ${after:-?} KB after $CYCLES cycles"
# One open document costs a few hundred KB; a leak of a document, or a good
# part of one, per cycle would pass 10 MB, where allocator noise does not.
if [ -n "$before" ] && [ -n "$after" ] && [ "$growth" -lt 10240 ]; then
  pass "memory grew by $growth KB over $CYCLES cycles (bound 10240 KB)"
else
  fail "memory grew by $growth KB over $CYCLES cycles (bound 10240 KB)"
fi

finish
