#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end test of the document windows under openbox: three documents
# opened in a row, then Cascade, then Tile, each leave every document window
# wholly inside the main window's client area (read from the accessibility
# bus); Ctrl+F6, Shift+Ctrl+F6 and Ctrl+F4;
# after each dialog the keys work at once, under openbox and again with no
# window manager, where only the program can hand the keyboard back.
# E2E_SHOTS=dir keeps the screenshots. Usage: tests/e2e/windows.sh BINARY
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
HERE=$(cd "$(dirname "$0")" && pwd)
# A session bus of its own, for the accessibility bus.
if [ -z "${LUMBREL_E2E_BUS:-}" ]; then
  LUMBREL_E2E_BUS=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon' >&2)
fi
. "$HERE/lib.sh"

need_tools Xvfb openbox xdotool import xdpyinfo xprop /usr/bin/python3 /usr/libexec/at-spi-bus-launcher
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { fail "python3-pyatspi is missing"; finish; }

make_work
start_xvfb 341 390
start_wm
private_home
shots=${E2E_SHOTS:-$work/shots}
mkdir -p "$shots"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
helper_pids=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sleep 1

key() { xdotool key --delay 60 "$@"; sleep 0.3; }
shot() { import -window root "$shots/$1.png" 2>/dev/null; }
layout() { /usr/bin/python3 "$HERE/mdi_windows.py" "$@" 2>/dev/null; }
visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# Waits up to 3 s for the visible window titled $1 and prints its id.
appears() {
  local w
  for _ in $(seq 30); do
    w=$(visible "$1")
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() {
  for _ in $(seq 30); do
    [ -z "$(visible "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

# $1 names the check; $2 how many windows; $3 "cascade" when they must be
# of one size, each a step right of and below the one before, "tile" when
# they must not overlap.
check_layout() {
  local out
  out=$(layout)
  if echo "$out" | awk -v n="$2" -v kind="$3" '
      $1 == "area" { ax = $2; ay = $3; ar = $2 + $4; ab = $3 + $5 }
      $1 == "window" { k++; x[k] = $2; y[k] = $3; w[k] = $4; h[k] = $5 }
      END {
        if (k != n) { print "windows: " k; exit 1 }
        for (i = 1; i <= k; i++) {
          if (x[i] < ax || y[i] < ay || x[i] + w[i] > ar || y[i] + h[i] > ab) { print "outside: " i; exit 1 }
          if (kind == "cascade" && h[i] * 2 < ab - ay) { print "too small: " i; exit 1 }
          if (kind == "cascade" && i > 1) {
            if (w[i] != w[1] || h[i] != h[1]) { print "sizes differ: " i; exit 1 }
            if (x[i] - x[i-1] <= 0 || x[i] - x[i-1] != y[i] - y[i-1]) { print "not stepped: " i; exit 1 }
          }
          if (kind == "tile" && i > 1 && y[i] < y[i-1] + h[i-1]) { print "overlap: " i; exit 1 }
        }
      }' >"$work/layout.err"; then
    pass "$1"
  else
    fail "$1 ($(cat "$work/layout.err")): $(echo "$out" | tr '\n' ';')"
  fi
}

for f in first second third; do printf '<HTML>\r\n<BODY>\r\n%s\r\n</BODY>\r\n</HTML>\r\n' "$f" >"$work/$f.html"; done
"$BIN" "$work/first.html" >"$work/app.log" 2>&1 &
app_pid=$!
if ! wait_for_window '^Lumbrel - first.html$' 100 0.1; then
  fail "the main window appears under openbox"
  cat "$work/app.log"
  finish
fi
main=$wid
sleep 0.5
for f in second third; do
  timeout 10 "$BIN" "$work/$f.html" >/dev/null 2>&1
  appears "Lumbrel - $f.html" >/dev/null || fail "the running copy opens $f.html"
done
sleep 0.5
shot three-documents
check_layout "three documents open in a row at the cascade steps, wholly inside the client area" 3 cascade

key alt+w c
shot cascade
check_layout "Cascade keeps every window inside the client area at one size" 3 cascade
key alt+w t
shot tile
check_layout "Tile fills the client area without overlap" 3 tile
key alt+w c

# The document window's own menu, from the picture at its caption's left
# (its items are checked by the Qt tests; here it is seen).
read -r _ wx wy _ _ _ < <(layout | grep 'window.* third.html$')
if [ -n "${wx:-}" ]; then
  xdotool mousemove --sync $((wx + 12)) $((wy + 11)) click 1
  sleep 0.6
  shot document-window-menu
  key Escape
else
  fail "the third document's window is found"
fi

key alt+e
shot edit-menu
key Escape Escape

# Ctrl+F6 brings the window behind forward, Shift+Ctrl+F6 undoes it, Ctrl+F4
# closes the active one.
xdotool mousemove --sync 20 20
active_is() { xdotool getwindowname "$main" 2>/dev/null | grep -qx "Lumbrel - $1"; }
keys_ok=1
for step in "ctrl+F6 second.html" "ctrl+F6 first.html" "ctrl+shift+F6 second.html"; do
  set -- $step
  key "$1"
  active_is "$2" || { keys_ok=0; fail "$1 activates $2 (now $(xdotool getwindowname "$main"))"; }
done
[ $keys_ok -eq 1 ] && pass "Ctrl+F6 and Shift+Ctrl+F6 move between the document windows"
key ctrl+F4
if layout | grep -q 'second.html$' || [ "$(layout | grep -c '^window')" -ne 2 ]; then
  fail "Ctrl+F4 closes the active document window: $(layout | tr '\n' ';')"
else
  pass "Ctrl+F4 closes the active document window"
fi

# A message box: the table dialog's OK with both fields at 0.
key F4
if dlg=$(appears 'ﾀﾞｲｱﾛｸﾞ'); then
  key Return
  if appears lumbrel >/dev/null; then
    shot message-box
    key Return
    gone lumbrel
  else
    fail "the table dialog's range message appears"
  fi
  key Escape
  gone 'ﾀﾞｲｱﾛｸﾞ'
else
  fail "F4 opens the table dialog"
fi

# Each dialog closed, the next key opens the next one with no click between.
# $1 names the run.
dialogs_in_a_row() {
  local ok=1 step keys title
  for step in "F4|ﾀﾞｲｱﾛｸﾞ" "F3|リンク" "F2|BODYタグ" "alt+e f|検索" "F4|ﾀﾞｲｱﾛｸﾞ"; do
    keys=${step%%|*}
    title=${step#*|}
    # shellcheck disable=SC2086
    key $keys
    if appears "$title" >/dev/null; then
      key Escape
      gone "$title" || { ok=0; fail "$1: Esc closes $title"; }
    else
      ok=0
      fail "$1: $keys opens $title at once after the dialog before"
      break
    fi
  done
  [ $ok -eq 1 ] && pass "$1: after each dialog F4, F3, F2 and Alt+E work at once"
}
dialogs_in_a_row "under openbox"

# The save prompt for a named file.
xdotool type --delay 50 "changed"
key ctrl+F4
if appears lumbrel >/dev/null; then
  shot save-prompt
  key Escape
  gone lumbrel
  pass "Ctrl+F4 on a changed document asks first"
else
  fail "Ctrl+F4 on a changed document asks first"
fi

# Again with no window manager: the program gives itself the keyboard back.
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null
wm_pid=""
# The killed copy's unsaved text would be offered back first: a state
# folder of its own keeps this start plain.
export XDG_STATE_HOME="$work/state2"
"$BIN" "$work/first.html" >"$work/app2.log" 2>&1 &
app_pid=$!
if wait_for_window '^Lumbrel - first.html$' 100 0.1; then
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove --sync $((X + 300)) $((Y + 300)) click 1
  sleep 0.3
  dialogs_in_a_row "with no window manager"
else
  fail "the main window appears with no window manager"
fi
finish
