#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills the real program with SIGKILL in the middle of saving a 100 MB
# document, again and again, and checks each time that the file is either
# wholly the old one or wholly the new one, and that no stray file is left
# beside it. With "linked" the file has a second hard link, so it is saved
# in place behind a safe copy: then a file that is neither must have its
# old bytes in the copy, both names must stay one file, and the next start
# must offer the copy and, answered 元に戻す, give the old bytes back
# exactly. Uses the display
# in DISPLAY when there is one, else starts its own virtual X server.
# Usage: tests/e2e/kill_during_save.sh path/to/lumbrel [kills] [linked]
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY [KILLS] [linked]}")
KILLS=${2:-22}
LINKED=${3:-}
HERE=$(cd "$(dirname "$0")" && pwd)
CORPUS=${LUMBREL_CORPUS_DIR:-$HERE/../data/corpus}
. "$HERE/lib.sh"
need_tools Xvfb xdotool xdpyinfo sha256sum

APP_KILL_SIGNAL=KILL
make_work

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  start_xvfb 141 190
fi

# A copy of our own: settings, registration and the running-copy socket.
private_home
cd "$work"

# The old file: the corpus's pages with CR LF line ends, repeated to 100 MB.
# Saving after typing "Z" at the start gives "Z" and then the old bytes.
mkdir "$work/doc"
doc="$work/doc/big.html"
old="$work/old.html"
python3 "$CORPUS/make_big_html.py" --mb 100 --eol crlf -o "$old" 2>/dev/null || { echo "cannot build the 100 MB page from $CORPUS"; exit 1; }
old_sum=$(sha256sum <"$old" | cut -d' ' -f1)
new_sum=$({ printf Z; cat "$old"; } | sha256sum | cut -d' ' -f1)
new_size=$(($(stat -c %s "$old") + 1))
echo "old file: $(stat -c %s "$old") bytes"

# Starts the program on the old file and types "Z" at the start; the
# window's id in $wid.
start_and_type() {
  cp "$old" "$doc"  # over the file where it is, so a link stays
  [ -n "$LINKED" ] && [ ! -e "$work/other.html" ] && ln "$doc" "$work/other.html"
  "$BIN" "$doc" >>"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window '^Lumbrel - big.html$' 300 0.05 || return 1
  sleep 0.3
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key ctrl+Home
  xdotool type Z
  # Typing into 100 MB takes a moment; the save is timed from Ctrl+S on.
  sleep 0.8
}

stop_app() {
  kill -9 "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# Starts the program without a file and answers the first box, the left
# copy's, with 元に戻す (its default button).
restore_left_copy() {
  "$BIN" >>"$work/app.log" 2>&1 &
  app_pid=$!
  if wait_for_window "^$(basename "$BIN")\$" 300 0.05; then
    sleep 0.3
    xdotool windowactivate --sync "$wid" 2>/dev/null
    xdotool key Return
    # Putting 100 MB back takes a moment.
    for _ in $(seq 300); do
      [ -z "$(copies)" ] && break
      sleep 0.05
    done
  fi
  stop_app
}

strays() { find "$work/doc" -mindepth 1 ! -path "$doc" -printf '%f\n'; }
# The safe copies in the state folder, whole ones only.
copies() { find "$XDG_STATE_HOME" -path '*/save-copies/*' -type f ! -name '*.part' 2>/dev/null; }
# Whether the undisturbed save is over: renamed, a new inode; in place, the
# new first byte and size with the safe copy gone.
saved() {
  if [ -n "$LINKED" ]; then
    [ "$(head -c1 "$doc")" = Z ] && [ "$(stat -c %s "$doc")" -eq "$new_size" ] && [ -z "$(copies)" ]
  else
    [ "$(stat -c %i "$doc" 2>/dev/null)" != "$inode" ]
  fi
}

# Once without a kill: the save's duration, and the new file as expected.
if ! start_and_type; then
  fail "the program opens the 100 MB file"
  cat "$work/app.log"
  finish
fi
inode=$(stat -c %i "$doc")
t0=$(date +%s%N)
xdotool key ctrl+s
for _ in $(seq 1000); do
  saved && break
  sleep 0.01
done
save_ms=$((($(date +%s%N) - t0) / 1000000))
sleep 0.2
if [ "$(sha256sum <"$doc" | cut -d' ' -f1)" = "$new_sum" ]; then
  pass "an undisturbed save writes \"Z\" and the old bytes (${save_ms} ms)"
else
  fail "an undisturbed save writes \"Z\" and the old bytes (got $(stat -c %s "$doc") bytes)"
  stop_app
  finish
fi
stop_app

old_seen=0
new_seen=0
torn_seen=0
restored_seen=0
stray_seen=0
for i in $(seq "$KILLS"); do
  if ! start_and_type; then
    fail "kill $i: the program opens the 100 MB file"
    stop_app
    continue
  fi
  delay_ms=$((RANDOM % (save_ms * 2 + 1)))
  xdotool key ctrl+s
  sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  stop_app
  sum=$(sha256sum <"$doc" | cut -d' ' -f1)
  left=$(strays)
  if [ "$sum" = "$old_sum" ]; then
    old_seen=$((old_seen + 1))
    state=old
  elif [ "$sum" = "$new_sum" ]; then
    new_seen=$((new_seen + 1))
    state=new
  else
    state="neither ($(stat -c %s "$doc") bytes)"
    copy=$(copies | head -1)
    if [ -n "$LINKED" ] && [ -n "$copy" ] && [ "$(sha256sum <"$copy" | cut -d' ' -f1)" = "$old_sum" ]; then
      torn_seen=$((torn_seen + 1))
      state=recoverable
    fi
  fi
  if [ "$state" = old ] || [ "$state" = new ]; then
    pass "kill $i after $delay_ms ms: the file is wholly $state"
  elif [ "$state" = recoverable ]; then
    pass "kill $i after $delay_ms ms: the file is torn and its old bytes are whole in the safe copy"
  else
    fail "kill $i after $delay_ms ms: the file is $state"
  fi
  if [ -n "$LINKED" ] && [ "$(stat -c %i "$doc")" != "$(stat -c %i "$work/other.html")" ]; then
    fail "kill $i: the two names are no longer one file"
  fi
  if [ "$state" = recoverable ]; then
    restore_left_copy
    if [ "$(sha256sum <"$doc" | cut -d' ' -f1)" = "$old_sum" ] && [ -z "$(copies)" ]; then
      restored_seen=$((restored_seen + 1))
      pass "kill $i: the next start offers the copy and puts the old bytes back exactly"
    else
      fail "kill $i: the next start offers the copy and puts the old bytes back exactly ($(stat -c %s "$doc") bytes, copies: $(copies | wc -l))"
    fi
  fi
  rm -rf "${XDG_STATE_HOME:?}"/*
  if [ -n "$left" ]; then
    stray_seen=$((stray_seen + 1))
    fail "kill $i: left beside the file: $(echo $left)"
    find "$work/doc" -mindepth 1 ! -path "$doc" -delete
  fi
done
echo "kills: $KILLS (save ${save_ms} ms), file old $old_seen, new $new_seen, torn with the old bytes in the safe copy $torn_seen (put back by the next start $restored_seen), stray files after $stray_seen"
finish
