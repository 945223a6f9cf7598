#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program beside another program that holds 20 MB on the
# clipboard: idle, it does not keep fetching the text, and when that owner
# hangs the program still answers its keys, since Paste's state asks only
# whether text is offered. The selection is offered as the primary selection.
# Usage: tests/e2e/clipboard.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xdpyinfo xclip

make_work
start_xvfb 391 440
private_home
cd "$work"
owner_pid=""
trap 'kill -CONT $owner_pid 2>/dev/null; kill $owner_pid 2>/dev/null; cleanup' EXIT

: >"$work/page.html"
"$BIN" "$work/page.html" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for_window '^Lumbrel - page.html$' 100 0.1 || { fail "the main window appears"; finish; }
frame=$wid
sleep 0.5
# Keys go to the text: a click inside the document window.
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove --sync $((X + 120)) $((Y + 160)) click 1
sleep 0.3

# Text from another program pastes: Paste's state follows the clipboard.
printf 'small' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
owner_pid=$!
sleep 0.5
xdotool key ctrl+v
sleep 0.3
xdotool key ctrl+s
sleep 0.5
if [ "$(cat "$work/page.html")" = small ]; then
  pass "another program's text pastes"
else
  fail "another program's text pastes (file: '$(head -c 40 "$work/page.html")')"
fi
kill "$owner_pid" 2>/dev/null
wait "$owner_pid" 2>/dev/null

head -c 20000000 /dev/zero | tr '\0' x >"$work/big.txt"
xclip -quiet -selection clipboard <"$work/big.txt" >/dev/null 2>&1 &
owner_pid=$!
sleep 1

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
t0=$(ticks)
sleep 5
t1=$(ticks)
echo "CPU while idle for 5 s beside a 20 MB clipboard: $(( (t1 - t0) * 1000 / $(getconf CLK_TCK) )) ms"

# The owner stops answering; New must still open a window at once.
kill -STOP "$owner_pid"
xdotool key ctrl+n
opened=""
for _ in $(seq 30); do
  xdotool getwindowname "$frame" 2>/dev/null | grep -q '無題1' && { opened=1; break; }
  sleep 0.1
done
if [ -n "$opened" ]; then
  pass "Ctrl+N opens a document while the clipboard's owner hangs"
else
  fail "Ctrl+N opens a document while the clipboard's owner hangs (title: $(xdotool getwindowname "$frame"))"
fi
kill -CONT "$owner_pid"

# The selection is offered to other programs as the primary selection (what
# a middle click pastes there): the text selected when it was made, also
# after edits before it, after it, and over it.
primary() { timeout 5 xclip -o -selection primary 2>/dev/null; }
xdotool type --delay 40 "abc def ghi"
sleep 0.3
check_primary() {
  local keys=$1 text=$2 expected=$3
  [ -n "$keys" ] && xdotool key --delay 40 $keys
  [ -n "$text" ] && xdotool type --delay 40 "$text"
  sleep 0.3
  local got
  got=$(primary)
  if [ "$got" = "$expected" ]; then
    pass "primary selection after '$keys${text:+ then typing $text}' is '$expected'"
  else
    fail "primary selection after '$keys${text:+ then typing $text}' is '$expected' (got '$got')"
  fi
}
check_primary "End shift+Home" "" "abc def ghi"
check_primary "Home Right Right Right Right shift+Right shift+Right shift+Right" "" "def"
check_primary "Home" "Q" "def"
check_primary "End" "W" "def"
check_primary "Home Right Right Right Right Right shift+Right shift+Right shift+Right" "" "def"
check_primary "" "X" "def"
check_primary "shift+Home" "" "Qabc X"
finish
