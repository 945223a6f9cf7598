#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the real program in a virtual X server under openbox:
# start it with a file, type a tag with completion, an attribute with a
# quoted value and some text, save with Ctrl+S, then compare the file's bytes
# and the colours on a screenshot. Usage: tests/e2e/run.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"

need_tools Xvfb openbox xprop xdotool import xdpyinfo

make_work

# A display of our own, managed by openbox as a desktop user's would be.
start_xvfb 90 140
start_wm

private_home
doc="$work/page.html"
: >"$doc"
cd "$work"

"$BIN" "$doc" >"$work/app.log" 2>&1 &
app_pid=$!
if ! wait_for_window '^Lumbrel - page.html$' 100 0.1; then
  fail "the main window titled \"Lumbrel - page.html\" appears"
  cat "$work/app.log"
  echo "$passed passed, $failed failed"
  exit 1
fi
pass "the main window titled \"Lumbrel - page.html\" appears"
sleep 0.5

# Into the text: a click inside the document window, away from its edges.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --sync $((X + 120)) $((Y + 160)) click 1
sleep 0.3

key() { xdotool key --delay 60 "$@"; sleep 0.15; }
typ() { xdotool type --delay 80 "$1"; sleep 0.2; }
typ "<"
typ "BOD"
key Return
typ " CLA"
key equal
typ '"x"'
typ ">"
typ "abc"
sleep 0.3
import -window "$wid" "$work/typed.png"
key ctrl+s
sleep 0.8

expected='<BODY CLASS="x">abc'
actual=$(cat "$doc")
if [ "$actual" = "$expected" ] && [ "$(stat -c %s "$doc")" -eq ${#expected} ]; then
  pass "Ctrl+S saves exactly the typed bytes"
else
  fail "Ctrl+S saves exactly the typed bytes: got '$(od -c "$doc" | head -3)'"
fi

# The colours in the main window, in the band of the first text line below the
# toolbar: tag pixels blue, value pixels red, text pixels black (each colour
# counted loosely, since glyph edges are smoothed).
counts=$(convert "$work/typed.png" -crop 500x50+0+60 +repage -depth 8 txt:- 2>/dev/null |
  awk -F'[(),]' 'NR > 1 { r = $3 + 0; g = $4 + 0; b = $5 + 0
      if (b > 150 && r < 90 && g < 90) blue++
      else if (r > 150 && g < 90 && b < 90) red++
      else if (r < 70 && g < 70 && b < 70) black++ }
    END { printf "%d %d %d", blue, red, black }')
read -r blue red black <<<"$counts"
echo "colour pixels: blue $blue, red $red, black $black"
if [ "${blue:-0}" -gt 20 ]; then pass "the tag is drawn blue"; else fail "the tag is drawn blue ($blue pixels)"; fi
if [ "${red:-0}" -gt 5 ]; then pass "the quoted value is drawn red"; else fail "the quoted value is drawn red ($red pixels)"; fi
if [ "${black:-0}" -gt 30 ]; then pass "the text is drawn black"; else fail "the text is drawn black ($black pixels)"; fi

# A second start with a file hands it to the running copy and ends.
second="$work/second.html"
printf 'two\r\n' >"$second"
timeout 10 "$BIN" "$second" >/dev/null 2>&1
rc=$?
found=""
for _ in $(seq 50); do
  found=$(xdotool search --name '^Lumbrel - second.html$' 2>/dev/null | head -1)
  [ -n "$found" ] && break
  sleep 0.1
done
if [ $rc -eq 0 ] && [ -n "$found" ]; then
  pass "a second start opens its file in the running copy"
else
  fail "a second start opens its file in the running copy (exit $rc)"
fi

if grep -q 'text/html=Lumbrel.Document.desktop;' "$XDG_CONFIG_HOME/mimeapps.list" 2>/dev/null &&
  [ -f "$XDG_DATA_HOME/applications/Lumbrel.Document.desktop" ]; then
  pass "the document type is registered with the shell"
else
  fail "the document type is registered with the shell"
fi

. "$HERE/insert_commands.sh"

"$HERE/kill_during_save.sh" "$BIN" && pass "SIGKILL during a 100 MB save leaves the file wholly old or new" || fail "SIGKILL during a 100 MB save leaves the file wholly old or new"
"$HERE/kill_during_save.sh" "$BIN" 12 linked && pass "SIGKILL during an in-place 100 MB save leaves the file old, new, or its old bytes in the safe copy" || fail "SIGKILL during an in-place 100 MB save leaves the file old, new, or its old bytes in the safe copy"
"$HERE/left_copy.sh" "$BIN" && pass "a safe copy left by a crash is offered at start: put back exactly, discarded, or kept for later" || fail "a safe copy left by a crash is offered at start: put back exactly, discarded, or kept for later"
"$HERE/fifo_and_limits.sh" "$BIN" && pass "FIFOs refused on the command line and from a second start; a save past ulimit -f reported" || fail "FIFOs refused on the command line and from a second start; a save past ulimit -f reported"
"$HERE/clipboard.sh" "$BIN" && pass "Paste's state beside a 20 MB clipboard and a hung clipboard owner" || fail "Paste's state beside a 20 MB clipboard and a hung clipboard owner"
"$HERE/command_line.sh" "$BIN" && pass "files named with a leading dash open after --; an unknown switch ends the start" || fail "files named with a leading dash open after --; an unknown switch ends the start"
"$HERE/windows.sh" "$BIN" && pass "document windows placed, cascaded and tiled inside the client area; Ctrl+F4, Ctrl+F6; keys at once after dialogs" || fail "document windows placed, cascaded and tiled inside the client area; Ctrl+F4, Ctrl+F6; keys at once after dialogs"
"$HERE/input_method.sh" "$BIN" && pass "Japanese through fcitx5 + mozc composes inline, commits and saves; with it off, tags complete" || fail "Japanese through fcitx5 + mozc composes inline, commits and saves; with it off, tags complete"
"$HERE/many_documents.sh" "$BIN" && pass "running-copy socket, handed-over names and 100 documents opened and closed" || fail "running-copy socket, handed-over names and 100 documents opened and closed"
"$HERE/hand_over_stress.sh" "$BIN" 100 && pass "100 parallel hand-overs with the running copy stopped for 4 s, and under ulimit -n 40 with held connections, each open once" || fail "100 parallel hand-overs with the running copy stopped for 4 s, and under ulimit -n 40 with held connections, each open once"
"$HERE/encodings.sh" "$BIN" && pass "Shift_JIS, EUC-JP and ISO-2022-JP pages and undecodable bytes open, take typed kanji and save; an emoji asks" || fail "Shift_JIS, EUC-JP and ISO-2022-JP pages and undecodable bytes open, take typed kanji and save; an emoji asks"
"$HERE/recovery.sh" "$BIN" 200 30 && pass "unsaved text recovered byte for byte after SIGKILL; kills at random moments of typing never recover a wrong text" || fail "unsaved text recovered byte for byte after SIGKILL; kills at random moments of typing never recover a wrong text"
"$HERE/typing_at_end.sh" "$BIN" && pass "a burst of typing at the end of 100 MB stays quick" || fail "a burst of typing at the end of 100 MB stays quick"
"$HERE/replace_all_timing.sh" "$BIN" && pass "Replace All of 100,000 matches in a 10 MB page through the dialog stays quick" || fail "Replace All of 100,000 matches in a 10 MB page through the dialog stays quick"
[ -n "${E2E_KEEP_SCREENSHOT:-}" ] && cp "$work/typed.png" "$E2E_KEEP_SCREENSHOT"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
