#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Encodings in the real program, in a virtual X server of its own under
# openbox: the corpus's CP932 page (labelled utf-8) opens as Shift_JIS and a
# typed kanji is saved as its two Shift_JIS bytes; an emoji brings the
# message, Escape cancels (nothing written), the UTF-8 button saves the page
# as UTF-8; an EUC-JP and an ISO-2022-JP page take a typed kanji in their
# own bytes; a file of bytes that fit no encoding saves unchanged, also
# after Select All, Cut and Paste; the page reopened as its bytes and as
# Shift_JIS from the pane's menu, and a reopen the bytes refuse; an LF page
# saved with LF; a Shift_JIS page saved as UTF-8 declaring UTF-8; a kanji
# typed into a page kept as bytes asks before it is saved. Screenshots
# go to $E2E_SHOTS when set.
# Usage: tests/e2e/encodings.sh path/to/lumbrel
set -uo pipefail
BIN=$(readlink -f "${1:?usage: $0 BINARY}")
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
need_tools Xvfb openbox xprop xdotool xdpyinfo import python3 cmp
CORPUS=${LUMBREL_CORPUS_DIR:-$HERE/../data/corpus}

make_work
start_xvfb 291 340
start_wm
private_home
cd "$work"

shot() { [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/$1.png"; }
key() { xdotool key --delay 60 "$@"; sleep 0.2; }
# Starts the program on $1 and puts the caret at the start of its text.
open_doc() {
  "$BIN" "$1" >>"$work/app.log" 2>&1 &
  app_pid=$!
  if ! wait_visible "^Lumbrel - $(basename "$1")\$" 200; then
    fail "$(basename "$1") opens"
    return 1
  fi
  main=$wid
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove --sync $((X + 200)) $((Y + 200)) click 1
  sleep 0.2
  key ctrl+Home
}
stop_app() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}
# Waits for the message box, keeps a screenshot named $1, presses $2.
answer_box() {
  if ! wait_visible '^lumbrel$' 100; then
    fail "$3"
    return 1
  fi
  pass "$3"
  shot "$1"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.2
  key "$2"
  sleep 0.3
}
# xdotool types a character that is not on the keyboard map by remapping a
# spare key just before pressing it; a client that has not yet seen the new
# map drops that press. So a character that did not arrive (the document
# saved unchanged, or no message on save) is typed again, twice at most.
type_and_save() { # CHAR FILE
  local before try
  before=$(md5sum <"$2")
  for try in 1 2 3; do
    xdotool type --delay 100 "$1"
    sleep 0.3
    key ctrl+s
    sleep 0.5
    [ "$(md5sum <"$2")" != "$before" ] && return 0
  done
}
type_until_box() { # CHAR
  local try
  for try in 1 2 3; do
    xdotool type --delay 100 "$1"
    sleep 0.3
    key ctrl+s
    for _ in $(seq 40); do
      [ -n "$(visible '^lumbrel$')" ] && return 0
      sleep 0.05
    done
  done
}
# The file $1 is exactly the bytes python3 prints for expression $2 over
# the original bytes `o`.
same_bytes() {
  python3 - "$1" "$2" "$4" <<'PY'
import sys
path, expr, orig = sys.argv[1], sys.argv[2], sys.argv[3]
o = open(orig, 'rb').read()
want = eval(expr)
got = open(path, 'rb').read()
sys.exit(0 if got == want else 1)
PY
  if [ $? -eq 0 ]; then pass "$3"; else fail "$3 ($(head -c 80 "$1" | od -An -c | head -2 | tr -s ' '))"; fi
}

# 1. The CP932 page: 日 typed at the start is 0x93 0xFA.
page="$work/cp932.html"
cp "$CORPUS/derived_developers-reference-ja_cp932-crlf.html" "$page"
cp "$page" "$work/cp932.orig"
if open_doc "$page"; then
  shot cp932-open
  type_and_save '日' "$page"
  same_bytes "$page" "b'\\x93\\xfa' + o" "a kanji typed into the CP932 page is saved as its two Shift_JIS bytes" "$work/cp932.orig"
  # An emoji: the message, Escape cancels and writes nothing.
  type_until_box '😀'
  answer_box emoji-message Escape "an emoji in the Shift_JIS page brings the message on save"
  same_bytes "$page" "b'\\x93\\xfa' + o" "cancelled, the file is as it was" "$work/cp932.orig"
  key ctrl+s
  answer_box emoji-message-again alt+u "the message comes again on the next save"
  sleep 0.5
  same_bytes "$page" "'日😀'.encode() + o.decode('cp932').encode()" "the UTF-8 button saves the whole page as UTF-8" "$work/cp932.orig"
  shot cp932-saved-utf8
  stop_app
fi

# 2. EUC-JP and ISO-2022-JP pages (CR LF): 本 typed at the start, saved in their own bytes.
python3 - "$CORPUS/maint-guide-ja_dreq.ja.html" "$work" <<'PY'
import sys
text = open(sys.argv[1], encoding='utf-8').read().replace('\n', '\r\n')
for name, enc in (('euc.html', 'euc_jp'), ('jis.html', 'iso2022_jp')):
    open(sys.argv[2] + '/' + name, 'wb').write(text.encode(enc, 'xmlcharrefreplace'))
PY
for f in euc jis; do
  cp "$work/$f.html" "$work/$f.orig"
  if open_doc "$work/$f.html"; then
    if [ $f = euc ]; then
      shot euc-open
      # The pane's menu, clicked where the pane is drawn (left of the four indicators).
      eval "$(xdotool getwindowgeometry --shell "$main")"
      xdotool mousemove --sync $((X + WIDTH - 230)) $((Y + HEIGHT - 30)) click 1
      sleep 0.5
      xdotool key Down Right
      sleep 0.4
      shot pane-menu
      key Escape Escape
      xdotool mousemove --sync $((X + 200)) $((Y + 200)) click 1
      key ctrl+Home
    fi
    type_and_save '本' "$work/$f.html"
    if [ $f = euc ]; then
      same_bytes "$work/euc.html" "b'\\xcb\\xdc' + o" "the EUC-JP page round-trips with a typed kanji in EUC-JP" "$work/euc.orig"
    else
      same_bytes "$work/jis.html" "b'\\x1b\$BK\\\\\\x1b(B' + o" "the ISO-2022-JP page round-trips with a typed kanji in ISO-2022-JP" "$work/jis.orig"
    fi
    stop_app
  fi
done

# 3. Bytes that fit no encoding: saved unchanged, also after Select All, Cut and Paste.
printf '<p>\x81\x20\x8e\x20\xc3\x28\xff\x81\x8d\x90</p>\r\n<b>\x82</b>\r\n' >"$work/bytes.html"
cp "$work/bytes.html" "$work/bytes.orig"
if open_doc "$work/bytes.html"; then
  shot bytes-open
  key ctrl+s
  sleep 0.5
  same_bytes "$work/bytes.html" "o" "a file of bytes that fit no encoding saves unchanged" "$work/bytes.orig"
  key ctrl+shift+End
  key ctrl+x
  key ctrl+v
  key ctrl+v
  key ctrl+s
  sleep 0.5
  same_bytes "$work/bytes.html" "o + o" "Cut and Paste keep those bytes" "$work/bytes.orig"
  stop_app
fi

# 4. Reopening from the pane's menu: the CP932 page as its bytes, then as
# Shift_JIS again, takes a typed kanji in Shift_JIS; a reopen as Shift_JIS
# that the bytes refuse shows the message and leaves the text as it was.
# The pane's first menu lists Shift_JIS first and the bytes last.
reopen_as() { # KEYS-TO-THE-ENTRY
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove --sync $((X + WIDTH - 230)) $((Y + HEIGHT - 30)) click 1
  sleep 0.5
  xdotool key --delay 150 Down Right "$@" Return
  sleep 1.5
}
cp "$CORPUS/derived_developers-reference-ja_cp932-crlf.html" "$page"
if open_doc "$page"; then
  reopen_as Up
  shot reopened-as-bytes
  # A change, which the reopen asks to drop.
  xdotool mousemove --sync $((X + 200)) $((Y + 200)) click 1
  key ctrl+Home
  xdotool type --delay 100 'zz'
  reopen_as
  answer_box reopen-question alt+y "reopening a changed page asks whether to drop the changes"
  shot reopened-as-shift-jis
  xdotool mousemove --sync $((X + 200)) $((Y + 200)) click 1
  key ctrl+Home
  type_and_save '日' "$page"
  same_bytes "$page" "b'\\x93\\xfa' + o" "reopened as bytes and then as Shift_JIS, the page drops the change and takes a kanji in Shift_JIS" "$work/cp932.orig"
  stop_app
fi
cp "$work/bytes.orig" "$work/bytes.html"
if open_doc "$work/bytes.html"; then
  reopen_as
  answer_box reopen-refused Return "a reopen as Shift_JIS that the bytes refuse shows the message"
  xdotool mousemove --sync $((X + 200)) $((Y + 200)) click 1
  key ctrl+Home
  xdotool type --delay 100 'x'
  key ctrl+s
  sleep 0.5
  same_bytes "$work/bytes.html" "b'x' + o" "after the refused reopen the text is as it was, still its bytes" "$work/bytes.orig"
  stop_app
fi

# 5. An LF page keeps LF: a typed letter, saved, and every line still ends LF.
printf '<p>a</p>\n<p>b</p>\n' >"$work/lf.html"
cp "$work/lf.html" "$work/lf.orig"
if open_doc "$work/lf.html"; then
  shot lf-open
  type_and_save 'x' "$work/lf.html"
  same_bytes "$work/lf.html" "b'x' + o" "an LF page takes a typed letter and is saved with LF line ends" "$work/lf.orig"
  # The line-end pane, left of the encoding pane: "CRLF で保存" writes CR LF.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove --sync $((X + WIDTH - 305)) $((Y + HEIGHT - 30)) click 1
  sleep 0.5
  shot line-end-menu
  xdotool key --delay 150 Down Return
  sleep 0.8
  same_bytes "$work/lf.html" "b'x' + o.replace(b'\\n', b'\\r\\n')" "the line-end pane saves the page with CR LF" "$work/lf.orig"
  shot line-end-crlf
  stop_app
fi

# 6. A Shift_JIS page saved as UTF-8 from the pane's menu: the box says the
# label changes, and the file then declares UTF-8.
python3 -c "open('$work/label.html','wb').write('<meta charset=\"Shift_JIS\">\r\n<p>日本語</p>\r\n'.encode('cp932'))"
cp "$work/label.html" "$work/label.orig"
if open_doc "$work/label.html"; then
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove --sync $((X + WIDTH - 230)) $((Y + HEIGHT - 30)) click 1
  sleep 0.5
  xdotool key --delay 150 Down Down Right Down Down Down Return
  answer_box relabel-question Return "saving a Shift_JIS page as UTF-8 says its label changes"
  sleep 0.5
  same_bytes "$work/label.html" "o.decode('cp932').replace('Shift_JIS', 'UTF-8').encode()" "the page saved as UTF-8 declares UTF-8" "$work/label.orig"
  shot relabelled
  stop_app
fi

# 7. A kanji typed into a page kept as bytes: Save asks, Escape cancels
# (nothing written), "バイト列のまま保存" writes it as its UTF-8 bytes.
cp "$work/bytes.orig" "$work/bytes.html"
if open_doc "$work/bytes.html"; then
  type_until_box '日'
  answer_box typed-into-bytes Escape "a kanji typed into a page kept as bytes brings the question on save"
  same_bytes "$work/bytes.html" "o" "cancelled, the page is as it was" "$work/bytes.orig"
  key ctrl+s
  answer_box typed-into-bytes-again alt+b "the question comes again on the next save"
  sleep 0.5
  same_bytes "$work/bytes.html" "'日'.encode() + o" "kept as bytes, the kanji is written as its UTF-8 bytes" "$work/bytes.orig"
  stop_app
fi

finish
