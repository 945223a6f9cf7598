#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Many second starts at once against the real running copy in a virtual X
# server under openbox: in rounds, a crowd of starts each hands over its own
# file while the running copy is stopped (SIGSTOP) for 4 s in the middle;
# then the same with the copy limited to 40 descriptors (ulimit -n 40) and
# 60 connections held open beside the starts. Every start must end with 0,
# no second copy may appear, and every file must be open exactly once in the
# running copy (its windows are closed one by one with Ctrl+F4, reading the
# main window's title). Prints how many, how long, and the failures.
# Usage: tests/e2e/hand_over_stress.sh BINARY [COUNT] [PARALLEL]
#   COUNT hand-overs in each of the two phases (default 1000), at most
#   PARALLEL starts at a time (default 40), in rounds of up to 250 files.
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY [COUNT] [PARALLEL]}")
COUNT=${2:-1000}
PARALLEL=${3:-40}
ROUND=250
. "$(dirname "$0")/lib.sh"
need_tools Xvfb openbox xprop xdotool xdpyinfo python3 xargs

make_work
start_xvfb 390 440
start_wm
private_home
cd "$work"
mkdir files
export BIN

# Starts the running copy, with the shell's limits of $1 descriptors.
start_owner() {
  (ulimit -n "$1" && exec "$BIN") >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for_window '^Lumbrel - 無題1$' 200 0.05 || { fail "the running copy starts"; cat "$work/app.log"; finish; }
}
stop_owner() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}
# Closes the active document window until none is left, printing each
# document's file name from the main window's title.
close_all() {
  local title last=""
  for _ in $(seq $(($1 + 5))); do
    title=$(xdotool getwindowname "$wid" 2>/dev/null)
    case "$title" in
      "Lumbrel - "*) ;;
      *) return 0 ;;
    esac
    [ "$title" != "$last" ] && echo "${title#Lumbrel - }"
    last=$title
    xdotool windowfocus --sync "$wid" key --delay 20 ctrl+F4 2>/dev/null
    for _ in $(seq 100); do
      [ "$(xdotool getwindowname "$wid" 2>/dev/null)" != "$title" ] && break
      sleep 0.01
    done
  done
}

# One round: files $1..$2 handed over by parallel starts, the running copy
# stopped for 4 s a moment after they begin.
round() {
  local from=$1 to=$2 n=$(($2 - $1 + 1)) t0 t1
  for k in $(seq "$from" "$to"); do printf '<P>%d</P>\r\n' "$k" >"files/doc$k.html"; done
  : >"$work/rc.log"
  t0=$(date +%s.%N)
  seq "$from" "$to" | xargs -P "$PARALLEL" -I{} sh -c \
    'timeout 120 "$BIN" "$1/files/doc{}.html" >/dev/null 2>&1; echo "$? {}" >>"$1/rc.log"' sh "$work" &
  local crowd=$!
  sleep 0.5
  kill -STOP "$app_pid"
  sleep 4
  kill -CONT "$app_pid"
  wait "$crowd"
  t1=$(date +%s.%N)
  local bad
  bad=$(awk '$1 != 0' "$work/rc.log" | wc -l)
  # Copies of this program still running with this run's files: none, the
  # owner having been started without one.
  local copies
  copies=$(ps -eo args= | awk -v b="$BIN" -v w="$work/files/" '$1 == b && index($2, w) == 1' | wc -l)
  # The documents, one window each, besides the untitled one of the start.
  local opened
  opened=$(close_all $((n + 1)) | grep -v '^無題' | sort)
  local expected
  expected=$(seq "$from" "$to" | sed 's/^/doc/; s/$/.html/' | sort)
  local missing extra
  missing=$(comm -23 <(echo "$expected") <(echo "$opened") | wc -l)
  extra=$(echo "$opened" | uniq -d | wc -l)
  total_starts=$((total_starts + n))
  total_bad=$((total_bad + bad))
  total_missing=$((total_missing + missing))
  printf '  files %d-%d: %d starts in %.1f s, %d not 0, %d not opened, %d twice, %d other copies\n' \
    "$from" "$to" "$n" "$(echo "$t1 - $t0" | bc)" "$bad" "$missing" "$extra" "$copies"
  [ "$bad" -eq 0 ] && [ "$missing" -eq 0 ] && [ "$extra" -eq 0 ] && [ "$copies" -eq 0 ]
}

phase() {
  local name=$1 limit=$2 ok=1 from=1 t0
  total_starts=0 total_bad=0 total_missing=0
  start_owner "$limit"
  if [ -n "${3:-}" ]; then
    # Connections held open that never send a byte.
    python3 - "$(find "$XDG_RUNTIME_DIR" -type s | head -1)" "$3" <<'PY' &
import socket, sys, time
held = []
for _ in range(int(sys.argv[2])):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.connect(sys.argv[1])
        held.append(s)
    except OSError:
        pass
time.sleep(100000)
PY
    helper_pids=$!
    sleep 0.5
  fi
  t0=$(date +%s)
  while [ "$from" -le "$COUNT" ]; do
    local to=$((from + ROUND - 1))
    [ "$to" -gt "$COUNT" ] && to=$COUNT
    round "$from" "$to" || ok=""
    # The untitled document is gone with the first round's windows.
    from=$((to + 1))
    kill -0 "$app_pid" 2>/dev/null || { ok=""; break; }
  done
  local secs=$(($(date +%s) - t0))
  [ -n "${helper_pids:-}" ] && { kill "$helper_pids" 2>/dev/null; wait "$helper_pids" 2>/dev/null; helper_pids=""; }
  stop_owner
  local what="$name: $total_starts hand-overs in $secs s, $total_bad starts not ending with 0, $total_missing files not opened"
  if [ -n "$ok" ]; then pass "$what"; else fail "$what"; fi
}

phase "running copy stopped for 4 s in each round" 1024
phase "the same under ulimit -n 40 with 60 connections held" 40 60
finish
