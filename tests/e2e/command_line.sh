#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's command line as a shell user writes it: files whose
# names start with "-" open after "--" (even names Qt itself would take as
# its switches), an unknown switch ends the start with a message and no
# window, and --version answers without a display.
# Usage: tests/e2e/command_line.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xdpyinfo

make_work
start_xvfb 291 340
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

version=$(DISPLAY= WAYLAND_DISPLAY= timeout 10 "$BIN" --version 2>/dev/null)
if [ $? -eq 0 ] && [ -n "$version" ]; then pass "--version answers without a display: $version"; else fail "--version answers without a display"; fi

finish
