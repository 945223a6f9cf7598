#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line as a shell user writes it: files whose
# names start with "-" open after "--" (even names Qt itself would take as
# its switches), an unknown switch ends the start with a message and no
# window, a name with no file yet opens an empty document that Ctrl+S
# writes there, --help and --help-all answer without a display in Japanese
# throughout, and --version answers without a display.
# Usage: tests/e2e/command_line.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
. "$(dirname "$0")/lib.sh"
need_tools Xvfb openbox xprop xdotool xdpyinfo

make_work
start_xvfb 291 340
start_wm
private_home
cd "$work"
for name in -reverse -d.html; do printf '<P>%s</P>\r\n' "$name" >"./$name"; done

# Starts the program with the arguments and waits for a main window
# titled "Lumbrel - $1"; the program is stopped afterwards.
opens() {
  local title=$1
  shift
  "$BIN" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  if wait_for_window "^Lumbrel - $title\$" 100 0.1; then
    pass "lumbrel $* opens $title"
  else
    fail "lumbrel $* opens $title: $(head -c 300 "$work/app.log")"
  fi
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}
opens -reverse -- -reverse
opens -d.html -- -d.html
opens -d.html ./-d.html

timeout 10 "$BIN" -d.html >"$work/out.log" 2>&1
rc=$?
if [ $rc -eq 1 ] && grep -q 'd\.html' "$work/out.log" && ! xdotool search --name '^Lumbrel' >/dev/null 2>&1; then
  pass "lumbrel -d.html ends with exit 1, names the unknown switch and opens no window"
else
  fail "lumbrel -d.html ends with exit 1, names the unknown switch and opens no window (exit $rc: $(head -c 300 "$work/out.log"))"
fi

# A file that does not exist yet: an empty document of that name, written
# by the first Save; in a folder that does not exist, the open failure.
"$BIN" "$work/newpage.html" >"$work/app.log" 2>&1 &
app_pid=$!
if wait_for_window '^Lumbrel - newpage.html$' 100 0.1 && [ ! -e "$work/newpage.html" ]; then
  pass "lumbrel newpage.html opens an empty document of that name, no file made yet"
  sleep 0.5
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool type --delay 60 'abc'
  xdotool key --delay 60 ctrl+s
  for _ in $(seq 40); do [ "$(cat "$work/newpage.html" 2>/dev/null)" = abc ] && break; sleep 0.05; done
  if [ "$(cat "$work/newpage.html" 2>/dev/null)" = abc ]; then pass "Ctrl+S writes newpage.html"; else fail "Ctrl+S writes newpage.html"; fi
else
  fail "lumbrel newpage.html opens an empty document of that name: $(head -c 300 "$work/app.log")"
fi
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=""
"$BIN" "$work/gone/newpage.html" >"$work/app.log" 2>&1 &
app_pid=$!
# Titles as shown, case and all (xdotool's search ignores case).
shown_titles() { xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done; }
if wait_visible '^lumbrel$' 100 && shown_titles | grep -qx lumbrel && ! shown_titles | grep -q '^Lumbrel'; then
  pass "a new name in a folder that does not exist is reported as not opened"
  xdotool windowfocus --sync "$wid" key Return 2>/dev/null
  wait "$app_pid"
  rc=$?
  [ $rc -eq 1 ] && pass "... and the start ends with 1" || fail "... and the start ends with 1 (exit $rc)"
else
  fail "a new name in a folder that does not exist is reported as not opened"
  kill "$app_pid" 2>/dev/null
fi
app_pid=""

for sw in --help --help-all; do
  out=$(LANG=ja_JP.UTF-8 DISPLAY= WAYLAND_DISPLAY= timeout 10 "$BIN" $sw 2>&1)
  rc=$?
  # Switch names, "HTML", "Qt", placeholders and examples are the only
  # Latin letters: no English sentence of Qt's.
  english=$(printf '%s\n' "$out" | grep -E '[A-Za-z]{3,} [a-z]{2,} [a-z]{2,}')
  if [ $rc -eq 0 ] && printf '%s' "$out" | grep -q 'ｵﾌﾟｼｮﾝ:' && [ -z "$english" ]; then
    pass "lumbrel $sw answers without a display, in Japanese throughout"
  else
    fail "lumbrel $sw answers without a display, in Japanese throughout (exit $rc): $english"
  fi
done
if LANG=ja_JP.UTF-8 DISPLAY= timeout 10 "$BIN" --help-all | grep -q -- '-platform'; then
  pass "--help-all lists Qt's switches"
else
  fail "--help-all lists Qt's switches"
fi

version=$(DISPLAY= WAYLAND_DISPLAY= timeout 10 "$BIN" --version 2>/dev/null)
if [ $? -eq 0 ] && [ -n "$version" ]; then pass "--version answers without a display: $version"; else fail "--version answers without a display"; fi

finish
