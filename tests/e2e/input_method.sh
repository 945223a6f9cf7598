#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Japanese typed through a real input method (fcitx5 + mozc) into the real
# program: romaji compose inline at the caret before anything is committed,
# Space converts, Return commits, Ctrl+S saves the UTF-8 bytes; with the
# input method toggled off (Ctrl+Space) "<TA" and ">" complete a tag as
# plain keys do; composed in front of text, the composition stands in the
# line and the text after it moves aside, still in sight.
# mozc refuses to run as root, so under root the input method's side (its
# bus, fcitx5 and mozc_server) runs as nobody, with a bus policy that lets
# the program (root) in. Usage: tests/e2e/input_method.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
. "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xdpyinfo import convert compare fcitx5 fcitx5-remote dbus-daemon dbus-send \
  setpriv pgrep

make_work
im_user=$(id -u)
[ "$im_user" -eq 0 ] && im_user=65534
# The input method user's folders cannot live in root's mode-700 $work.
im=$(mktemp -d)
chown "$im_user:$im_user" "$im"
fcitx_pid=""
bus_pid=""
cleanup_im() {
  if [ -n "$fcitx_pid" ]; then
    # mozc_server outlives fcitx5: find it while its parent is alive.
    local mozc
    mozc=$(pgrep -P "$fcitx_pid" -x mozc_server)
    kill "$fcitx_pid" 2>/dev/null
    [ -n "$mozc" ] && kill "$mozc" 2>/dev/null
  fi
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  cleanup
  rm -rf "$im"
}
trap cleanup_im EXIT

start_xvfb 341 390
private_home

as_im() {
  local user=()
  [ "$im_user" -ne "$(id -u)" ] && user=(setpriv --reuid="$im_user" --regid="$im_user" --clear-groups --)
  "${user[@]}" env HOME="$im/home" XDG_CONFIG_HOME="$im/config" XDG_RUNTIME_DIR="$im/run" \
    DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$im/bus" "$@"
}
as_im mkdir -p "$im/home" "$im/config/fcitx5" "$im/run"
chmod 700 "$im/run"
# Mozc is active in every new input context; Ctrl+Space (fcitx5's toggle)
# switches to the plain keyboard and back.
as_im tee "$im/config/fcitx5/profile" >/dev/null <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
as_im tee "$im/config/fcitx5/config" >/dev/null <<'EOF'
[Hotkey/TriggerKeys]
0=Control+space

[Behavior]
ActiveByDefault=True
ShareInputState=No
EOF
as_im tee "$im/bus.conf" >/dev/null <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="default"><allow user="root"/></policy>
</busconfig>
EOF

as_im dbus-daemon --config-file="$im/bus.conf" --address="unix:path=$im/bus" --nofork \
  >"$work/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 50); do [ -S "$im/bus" ] && break; sleep 0.1; done
as_im fcitx5 --disable=wayland,waylandim >"$work/fcitx5.log" 2>&1 &
fcitx_pid=$!
# Asking fcitx5-remote before fcitx5 owns its name would start a second one.
owned=""
for _ in $(seq 100); do
  if dbus-send --bus="unix:path=$im/bus" --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'; then
    owned=1
    break
  fi
  sleep 0.1
done
if [ -z "$owned" ]; then
  fail "fcitx5 starts on its own bus: $(tail -c 400 "$work/fcitx5.log")"
  finish
fi

doc="$work/page.html"
: >"$doc"
cd "$work"
QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx DBUS_SESSION_BUS_ADDRESS="unix:path=$im/bus" \
  "$BIN" "$doc" >"$work/app.log" 2>&1 &
app_pid=$!
if ! wait_for_window '^Lumbrel - page.html$' 100 0.1; then
  fail "the main window appears"
  finish
fi
sleep 0.5
# No window manager: focus the window itself, then click into the text.
xdotool windowfocus --sync "$wid"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --sync $((X + 120)) $((Y + 160)) click 1
state=0
for _ in $(seq 100); do
  state=$(as_im fcitx5-remote 2>/dev/null)
  [ "${state:-0}" -ne 0 ] && break
  sleep 0.1
done
if [ "${state:-0}" -eq 2 ]; then
  pass "the text has an active input context"
else
  fail "the text has an active input context (fcitx5-remote says ${state:-nothing})"
  finish
fi

# The first text line of the document window, below the menu, the toolbar
# and the document's caption, above where the candidate list opens.
line() { convert "$work/$1.png" -crop 300x20+$((X + 2))+$((Y + 68)) +repage "$work/$1-line.png"; }
# More pixels than a blinking caret's.
differs() { [ "$(compare -metric AE "$work/$1-line.png" "$work/$2-line.png" null: 2>&1)" -gt 100 ]; }
import -window root "$work/empty.png"
xdotool type --delay 150 nihongo
sleep 0.8
import -window root "$work/composing.png"
xdotool key space
sleep 0.8
import -window root "$work/converted.png"
line empty
line composing
line converted
if differs empty composing; then
  pass "the romaji compose inline on the caret's line before the commit"
else
  fail "the romaji compose inline on the caret's line before the commit"
fi
if differs composing converted; then
  pass "the conversion shows in place of the reading"
else
  fail "the conversion shows in place of the reading"
fi
xdotool key Return
sleep 0.5
xdotool key ctrl+s
sleep 0.8
got=$(od -An -tx1 "$doc" | tr -d ' \n')
if [ "$got" = e697a5e69cace8aa9e ]; then
  pass "the committed 日本語 saves as its UTF-8 bytes and nothing else"
else
  fail "the committed 日本語 saves as its UTF-8 bytes and nothing else (got $got)"
fi

# The input method off, as users switch it to type tags: plain keys again.
xdotool key ctrl+space
sleep 0.5
state=$(as_im fcitx5-remote 2>/dev/null)
xdotool type --delay 150 '<TA'
sleep 0.5
import -window root "$work/tags.png"
xdotool type --delay 150 '>'
sleep 0.5
xdotool key ctrl+s
sleep 0.8
got=$(cat "$doc")
if [ "$got" = '日本語<TABLE>' ]; then
  pass "with the input method off (state $state), <TA and > complete the tag"
else
  fail "with the input method off (state $state), <TA and > complete the tag (got '$got')"
fi
# Composing in front of text: the text stays in sight, moved aside by the
# composition, as in every text control; the commit goes in where the caret was.
xdotool key Home
xdotool key ctrl+space
sleep 0.5
import -window root "$work/before-middle.png"
xdotool type --delay 150 nihongo
sleep 0.8
import -window root "$work/composing-middle.png"
line before-middle
line composing-middle
# The text after the caret as it was (past the caret's column), looked for
# in the composing line further right (below the document icon's edge).
convert "$work/before-middle-line.png" -crop 100x18+4+2 +repage "$work/after-caret.png"
at_shift() {
  convert "$work/composing-middle-line.png" -crop 100x18+$((4 + $1))+2 +repage "$work/shifted.png"
  [ "$(compare -metric AE "$work/after-caret.png" "$work/shifted.png" null: 2>&1)" = 0 ]
}
shift_found=""
for dx in $(seq 8 160); do
  if at_shift "$dx"; then
    shift_found=$dx
    break
  fi
done
if [ -n "$shift_found" ] && ! at_shift 0; then
  pass "the text after the caret stands $shift_found px further right beside the composition, not covered"
else
  fail "the text after the caret stands further right beside the composition, not covered"
fi
xdotool key space
sleep 0.8
xdotool key Return
sleep 0.5
xdotool key ctrl+s
sleep 0.8
got=$(od -An -tx1 "$doc" | tr -d ' \n')
want=$(printf '日本語日本語<TABLE>' | od -An -tx1 | tr -d ' \n')
if [ "$got" = "$want" ]; then
  pass "the commit goes in before the text and saves as 日本語日本語<TABLE>"
else
  fail "the commit goes in before the text and saves as 日本語日本語<TABLE> (got $got)"
fi
[ -n "${E2E_KEEP_SCREENSHOT:-}" ] && cp "$work/composing.png" "${E2E_KEEP_SCREENSHOT%.png}-ime.png"
[ -n "${IME_SHOTS:-}" ] && cp "$work"/*.png "$IME_SHOTS"/
finish
