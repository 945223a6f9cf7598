#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program killed with SIGKILL while its documents have unsaved
# text: the next start offers the recovery journal, and what comes back is
# exactly what was typed. Then KILLS kills at random moments of typing into
# a 2 MB page, each followed by a start that recovers and saves: the file
# must always be the page plus a beginning of what was typed, never
# anything else: the journal is the file and the edits appended since. Uses the display in DISPLAY when there is one, else starts
# its own virtual X server.
# Then SNAPSHOT_KILLS more with the file deleted under the open document,
# so that the journal starts on a snapshot of the text.
# Usage: tests/e2e/recovery.sh path/to/lumbrel [kills [snapshot-kills]]
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY [KILLS [SNAPSHOT_KILLS]]}")
KILLS=${2:-200}
SNAPSHOT_KILLS=${3:-40}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
need_tools Xvfb xdotool xdpyinfo python3 cmp

APP_KILL_SIGNAL=KILL
make_work
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  start_xvfb 241 290
fi
private_home
export XDG_STATE_HOME="$work/state"
journals="$XDG_STATE_HOME/$(basename "$BIN")"
cd "$work"

start() {
  "$BIN" "$@" >>"$work/app.log" 2>&1 &
  app_pid=$!
}
# Answers the recovery question with Return (recover, the default): a
# window titled as the program, besides the frame ($wid) whose title may be
# the same while it starts. Pressed again until the question is gone.
question_window() {
  xdotool search --onlyvisible --name "^$(basename "$BIN")\$" 2>/dev/null | grep -vx "$wid" | head -1
}
answer_question() {
  local q="" tries
  wait_for_window '^Lumbrel - ' 200 0.05 || return 1
  for _ in $(seq "${1:-60}"); do
    q=$(question_window)
    [ -n "$q" ] && break
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  [ -n "$q" ] || return 1
  for tries in 1 2 3; do
    xdotool windowfocus --sync "$q" 2>/dev/null
    xdotool key Return
    for _ in $(seq 40); do
      [ -z "$(question_window)" ] && return 0
      sleep 0.05
    done
  done
  return 1
}
# A copy that ended by itself before the kill crashed: its log is shown, so
# that a rare crash under load leaves its trace in the test's output.
kill_app() {
  local status
  kill -KILL "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  status=$?
  if [ "$status" -ne 137 ] && [ "$status" -ne 0 ]; then
    echo "NOTE: the program ended by itself with status $status before the kill; its log ends:"
    tail -20 "$work/app.log" | sed 's/^/  /'
  fi
  app_pid=""
}
type_at_end() {
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key --delay 20 ctrl+End
  xdotool type --delay "${2:-30}" "$1"
}
saved_is() { # waits for the file to hold exactly the bytes of file $2
  for _ in $(seq 60); do
    cmp -s "$1" "$2" && return 0
    sleep 0.05
  done
  return 1
}

# ---- one kill, one recovery, byte for byte
doc="$work/page.html"
printf '<HTML>\r\n<BODY>\r\n' >"$doc"
start "$doc"
wait_for_window '^Lumbrel - page.html$' 200 0.05 || { fail "the program starts"; finish; }
sleep 0.3
type_at_end '<P>unsaved words</P>'
xdotool key --delay 30 Return
type_at_end 'second line'
printf '<HTML>\r\n<BODY>\r\n<P>unsaved words</P>\r\nsecond line' >"$work/expected.html"
sleep 2
j=$(ls "$journals"/*.journal 2>/dev/null | head -1)
if [ -n "$j" ] && [ "$(stat -c %a "$journals")" = 700 ] && [ "$(stat -c %a "$j")" = 600 ]; then
  pass "a journal is written a moment after typing, private to the user"
else
  fail "a journal is written a moment after typing, private to the user (${j:-none})"
fi
kill_app
start
if answer_question 100; then
  pass "the next start asks about the unsaved text"
  wait_for_window '^Lumbrel - page.html$' 100 0.05
  sleep 0.3
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key ctrl+s
  if saved_is "$doc" "$work/expected.html"; then
    pass "the recovered text is byte for byte what was typed"
  else
    fail "the recovered text is byte for byte what was typed: $(od -c "$doc" | head -5)"
  fi
else
  fail "the next start asks about the unsaved text"
fi
kill_app
rm -f "$journals"/*.journal

# ---- many kills at random moments of typing into a 2 MB page
python3 - "$doc" <<'PY'
import sys
line = "<P CLASS=\"x\">Some words of a page, <A HREF=\"a.html\">a link</A>.</P>\r\n"
with open(sys.argv[1], "wb") as f:
    f.write((line * (2_000_000 // len(line))).encode())
PY
cp "$doc" "$work/base.html"
# One round: a start that recovers and saves what the last round left,
# then typing, and a kill at a random moment of it. With "gone", the file is
# deleted under the open document first: its journal must start on a
# snapshot of the 2 MB text, and the kills fall into those writes too.
wrong=0
recovered=0
round() { # round K MODE
  local k=$1 mode=$2
  had_journal=$(ls "$journals"/*.journal 2>/dev/null | head -1)
  # How the last round's text began: read from the file, or recovered.
  began=${next_began:-read}
  # A deleted file with nothing to recover was the test's own doing.
  [ -f "$doc" ] || [ -n "$had_journal" ] || cp "$work/before.html" "$doc"
  if [ -f "$doc" ]; then start "$doc"; else start; fi
  if [ -n "$had_journal" ]; then
    if answer_question 200; then
      wait_for_window '^Lumbrel - page.html$' 100 0.05
      xdotool windowfocus --sync "$wid" 2>/dev/null
      xdotool key ctrl+s
      # Saved: the document's journal goes, and so does the old one.
      for _ in $(seq 100); do
        ls "$journals"/*.journal >/dev/null 2>&1 || break
        sleep 0.05
      done
      if ls "$journals"/*.journal >/dev/null 2>&1; then
        echo "kill $k ($mode): journals stayed after the recovered text was saved: $(ls "$journals")"
        wrong=$((wrong + 1))
        rm -f "$journals"/*.journal
      fi
      recovered=$((recovered + 1))
      next_began=recovered
      # The page, what was saved before, then a beginning of the chunk.
      if ! python3 - "$doc" "$work/before.html" "$work/chunk" "$began" <<'PY'
import sys
try:
    now = open(sys.argv[1], "rb").read()
except FileNotFoundError:
    now = b""
before = open(sys.argv[2], "rb").read()
# As it was read, unless it was the recovered text itself: a last line
# without its line end gets one.
if sys.argv[4] == "read" and before and not before.endswith(b"\n"):
    before += b"\r\n"
chunk = open(sys.argv[3], "rb").read()
ok = now.startswith(before) and chunk.startswith(now[len(before):])
if not ok:
    print("  now ends", now[-40:], "before ends", before[-40:], "chunk", chunk, file=sys.stderr)
sys.exit(0 if ok else 1)
PY
      then
        wrong=$((wrong + 1))
        echo "kill $k ($mode): recovered text is not the saved text plus typed letters"
        cp "$doc" "$work/wrong$k.html" 2>/dev/null
      fi
    else
      echo "kill $k ($mode): a journal was left but nothing was offered"
      wrong=$((wrong + 1))
      # What the next round finds is still this round's to check.
      kill_app
      return
    fi
  else
    wait_for_window '^Lumbrel - page.html$' 200 0.05
    next_began=read
  fi
  cp "$doc" "$work/before.html"
  sleep 0.2
  [ "$mode" = gone ] && rm -f "$doc"
  chunk=$(python3 -c "import random; r = random.Random($k); print(''.join(r.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(r.randrange(3, 12))), end='')")
  printf '%s' "$chunk" >"$work/chunk"
  type_at_end "$chunk" 25 &
  typer=$!
  # Killed while typing, while the journal is written, or after.
  sleep "$(python3 -c "import random; print(random.Random(-$k).uniform(0.05, ${3:-1.8}))")"
  kill_app
  wait "$typer" 2>/dev/null
}
for k in $(seq "$KILLS"); do round "$k" edits; done
echo "$KILLS kills, $recovered recoveries"
if [ "$wrong" -eq 0 ] && [ "$recovered" -gt 0 ]; then
  pass "$KILLS kills at random moments never recover a wrong text ($recovered recovered)"
else
  fail "$KILLS kills at random moments never recover a wrong text ($wrong wrong, $recovered recovered)"
fi
wrong=0
recovered=0
for k in $(seq "$SNAPSHOT_KILLS"); do round "$((100000 + k))" gone 2.5; done
echo "$SNAPSHOT_KILLS kills with the file deleted, $recovered recoveries"
if [ "$wrong" -eq 0 ] && [ "$recovered" -gt 0 ]; then
  pass "$SNAPSHOT_KILLS kills while journals start on snapshots never recover a wrong text ($recovered recovered)"
else
  fail "$SNAPSHOT_KILLS kills while journals start on snapshots never recover a wrong text ($wrong wrong, $recovered recovered)"
fi
finish
