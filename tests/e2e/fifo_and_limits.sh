#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a virtual X server of its own, given files that a plain
# open() or write() would hang or die on: a FIFO named on the command line,
# one handed to the running copy and one picked in File->Open are refused
# with a message box, and a save
# past the file-size limit (ulimit -f) is reported instead of ending the
# program. Screenshots of the boxes go to $E2E_SHOTS when that is set.
# Usage: tests/e2e/fifo_and_limits.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xdpyinfo import sha256sum

make_work
start_xvfb 241 290
private_home
cd "$work"

# Waits up to 10 s for a message box (captioned with the program's name);
# when it came, passes $2, keeps a screenshot named $1 and presses OK.
answer_box() {
  if ! wait_visible '^lumbrel$' 200; then
    fail "$2"
    return 1
  fi
  pass "$2"
  [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/$1.png"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key Return
  sleep 0.3
}
alive() { kill -0 "$app_pid" 2>/dev/null; }
stop_app() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

mkfifo "$work/trap.html"

# 1. A FIFO on the command line: a box, and the start ends when it is closed.
"$BIN" "$work/trap.html" >>"$work/app.log" 2>&1 &
app_pid=$!
if answer_box fifo-command-line "a FIFO named on the command line is refused with a message box"; then
  for _ in $(seq 100); do alive || break; sleep 0.05; done
  if alive; then fail "the start ends after the box"; stop_app; else pass "the start ends after the box"; fi
  app_pid=""
else
  stop_app
fi

# 2. A FIFO handed to the running copy: a box there, the copy goes on.
printf '<P>kept</P>\r\n' >"$work/page.html"
"$BIN" "$work/page.html" >>"$work/app.log" 2>&1 &
app_pid=$!
if wait_visible '^Lumbrel - page.html$' 200; then
  main=$wid
  # The start ends once the running copy has dealt with the file: here,
  # once its box is answered.
  timeout 20 "$BIN" "$work/trap.html" >/dev/null 2>&1 &
  second=$!
  answer_box fifo-handed-over "a FIFO handed to the running copy is refused with a message box"
  wait "$second"
  rc=$?
  [ $rc -eq 0 ] || fail "the second start hands the FIFO over and ends (exit $rc)"
  # And through File->Open: the FIFO's name typed into the dialog.
  xdotool windowfocus --sync "$main" 2>/dev/null
  xdotool key ctrl+o
  if wait_visible '^開く$' 200; then
    dialog=$wid
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    sleep 0.3
    xdotool type "$work/trap.html"
    xdotool key Return
    sleep 1
    # The dialog lists no FIFO and keeps its Open button off for one; should
    # it let the name through, the open must refuse it with a box.
    if [ -n "$(visible '^lumbrel$')" ]; then
      answer_box fifo-file-open "a FIFO picked in File->Open is refused with a message box"
    else
      [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/fifo-file-open.png"
      xdotool windowfocus --sync "$dialog" 2>/dev/null
      xdotool key Escape
      sleep 0.5
    fi
    if alive && [ -z "$(visible '^開く$')" ]; then
      pass "a FIFO typed into File->Open does not hang the program"
    else
      fail "a FIFO typed into File->Open does not hang the program"
    fi
  else
    fail "File->Open shows its dialog"
  fi
  if alive && [ -n "$(xdotool search --name '^Lumbrel - page.html$' 2>/dev/null)" ]; then
    pass "the running copy goes on with its document"
  else
    fail "the running copy goes on with its document"
  fi
else
  fail "the program opens page.html"
fi
stop_app

# 3. Saves that fail for want of room: past ulimit -f, and on a full disk.
# Each is reported in a box (whose text the screenshot shows), the program
# lives on and the file is as it was.
# The program is started through the command in $4..., which execs it, so
# that $! is the program itself.
save_fails() {  # WHAT SHOT FILE COMMAND...
  local what=$1 shot=$2 file=$3 before
  shift 3
  before=$(sha256sum <"$file")
  # A state folder of its own: the copy before was ended with text it could
  # not save, and its recovery question must not take this copy's keys.
  XDG_STATE_HOME="$work/state-$shot" "$@" "$BIN" "$file" >>"$work/app.log" 2>&1 &
  app_pid=$!
  if ! wait_visible "^Lumbrel - $(basename "$file")\$" 200; then
    fail "the program opens the file for: $what"
    stop_app
    return
  fi
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key ctrl+Home
  xdotool type Z
  sleep 0.3
  xdotool key ctrl+s
  answer_box "$shot" "$what is reported in a message box"
  if alive; then pass "the program lives on after $what"; else fail "the program lives on after $what"; fi
  if [ "$(sha256sum <"$file")" = "$before" ]; then pass "the file is as it was after $what"; else fail "the file is as it was after $what"; fi
  stop_app
}
page() { for _ in $(seq "$1"); do printf '%s\r\n' '<P CLASS="x">0123456789 abcdefghij</P>'; done; }

page 4000 >"$work/big.html"
save_fails "a save past the file-size limit" file-size-limit "$work/big.html" bash -c 'ulimit -f 64 && exec "$@"' capped

# A 40 KB file on a 64 KB disk: the new file does not fit beside the old.
mkdir "$work/disk"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$work/disk" 2>/dev/null; then
  page 1000 >"$work/disk/full.html"
  save_fails "a save to a full disk" disk-full "$work/disk/full.html" env
  umount "$work/disk"
else
  echo "SKIP: a full disk needs root to mount a small tmpfs"
fi
stop_app 2>/dev/null
finish
