# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2059,SC2154
# Sourced by run.sh while the program runs in its virtual X server: the
# insertion commands (Shift+Enter, Ctrl+Enter, F2, F3, F4) and Replace All
# through the program's own dialogs, each on a file handed to the running
# copy, typed into with real keys, saved with Ctrl+S and compared byte for
# byte. Uses run.sh's BIN, work, app_pid, pass, fail, key and typ.
# E2E_DIALOG_SHOTS=dir keeps a screenshot of every dialog while it is open.

# Makes sure the keyboard is at the window a step works in, whatever the
# step before left behind (windows.sh checks the focus the program and the
# window manager give by themselves).
ins_focus() { timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null; }

# Prints the id of the visible window whose whole title is $1, waiting up to
# $2 tenths of a second (5 s by default).
ins_window() {
  local w
  for _ in $(seq "${2:-50}"); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

ins_gone() {
  for _ in $(seq "${2:-50}"); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}

ins_shot() {
  local dir=${E2E_DIALOG_SHOTS:-$work}
  mkdir -p "$dir" && import -window root "$dir/$1.png" 2>/dev/null
}

# A dialog left open by a failed step would block the steps after it.
ins_close_leftovers() {
  local w
  for _ in 1 2 3; do
    w=$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r id; do
      case $(xdotool getwindowname "$id" 2>/dev/null) in "Lumbrel - "*) ;; *) echo "$id" ;; esac
    done | tail -1)
    [ -z "$w" ] && return 0
    ins_focus "$w"
    key Escape
  done
}

# Writes $2 (printf format) into $work/$1, hands the file to the running copy
# and waits until its window is the active document; sets ins_main.
ins_open() {
  ins_close_leftovers
  ins_main=""
  printf "$2" >"$work/$1"
  kill -0 "$app_pid" 2>/dev/null || return 1
  timeout 10 "$BIN" "$work/$1" >/dev/null 2>&1 || return 1
  ins_main=$(ins_window "Lumbrel - $1") || return 1
  ins_focus "$ins_main"
}

# Ctrl+S in the main window, then waits for the file to hold exactly the bytes
# of $3 (printf format); $1 names the check.
ins_saved() {
  local name=$1 file=$work/$2
  printf "$3" >"$work/expected"
  [ -n "$ins_main" ] && ins_focus "$ins_main" && key ctrl+s
  for _ in $(seq 30); do
    cmp -s "$file" "$work/expected" && { pass "$name"; return 0; }
    sleep 0.1
  done
  fail "$name: got $(od -An -c "$file" 2>/dev/null | tr -s ' \n' ' ' | head -c 400)"
}

# Shift+Enter inside an open tag inserts nothing; at the start of the text
# Shift+Enter and Ctrl+Enter insert their tags, each with a line break.
if ins_open lines.html '<A HREF'; then
  key ctrl+End shift+Return
  ins_saved "Shift+Enter inside a tag inserts nothing" lines.html '<A HREF\r\n'
  key ctrl+Home shift+Return ctrl+Return
  ins_saved "Shift+Enter and Ctrl+Enter outside a tag insert <BR> and <P>" lines.html \
    '<BR>\r\n<P>\r\n<A HREF\r\n'
else
  fail "the running copy opens lines.html"
fi

# F4: OK with both fields at 0 is refused with a message, then 3 columns and
# 2 rows give the eleven lines of the table.
if ins_open table.html ''; then
  key F4
  if dlg=$(ins_window 'ﾀﾞｲｱﾛｸﾞ'); then
    ins_focus "$dlg"
    ins_shot table-dialog
    key Return
    if msg=$(ins_window lumbrel); then
      pass "the table dialog refuses the fields left at 0 with a message"
      ins_shot table-range-message
      ins_focus "$msg"
      key Return
      ins_gone lumbrel
    else
      fail "the table dialog refuses the fields left at 0 with a message"
    fi
    ins_focus "$dlg"
    typ 3
    key Tab
    typ 2
    key Return
    ins_gone 'ﾀﾞｲｱﾛｸﾞ' || fail "the table dialog closes at OK"
    cell='\t<TD></TD>\r\n'
    row="<TR>\\r\\n$cell$cell$cell</TR>"
    ins_saved "F4 with 2 rows and 3 columns inserts the table" table.html \
      "<TABLE>\\r\\n$row$row\\r\\n</TABLE>"
  else
    fail "F4 opens the table dialog"
  fi
else
  fail "the running copy opens table.html"
fi

# F2 on a selection: eight characters typed into TEXT keep seven; the BGCOLOR
# button's colour dialog (starting at black) takes a colour typed in its HTML
# field, which comes back in upper case.
if ins_open body.html 'abc\r\n'; then
  key ctrl+Home shift+End F2
  if dlg=$(ins_window 'BODYタグ'); then
    ins_focus "$dlg"
    typ 12345678
    # TEXT's edit, then each edit and its button up to BGCOLOR's button.
    key Tab Tab Tab Tab Tab Tab Tab Tab Tab
    ins_shot body-dialog
    key space
    if colors=$(ins_window '色を選択'); then
      ins_focus "$colors"
      ins_shot color-dialog
      key alt+h
      typ '#1a2b3c'
      key Return
      ins_gone '色を選択' || fail "the colour dialog closes at Enter"
    else
      fail "the BGCOLOR button opens the colour dialog"
    fi
    # The focus is back on the BGCOLOR button, where Enter would press it
    # again: on to BACKGROUND's edit, where Enter is OK.
    ins_focus "$dlg"
    key Tab Return
    ins_gone 'BODYタグ' || fail "the BODY dialog closes at OK"
    ins_saved "F2 wraps the selection in BODY with the picked BGCOLOR" body.html \
      '<BODY TEXT="1234567" BGCOLOR="#1A2B3C">\r\nabc\r\n</BODY>\r\n'
  else
    fail "F2 opens the BODY dialog"
  fi
else
  fail "the running copy opens body.html"
fi

# F3 on a selection wraps it in an anchor.
if ins_open link.html 'x abc y\r\n'; then
  key ctrl+Home Right Right shift+Right shift+Right shift+Right F3
  if dlg=$(ins_window 'リンク'); then
    ins_focus "$dlg"
    typ 'x.html'
    ins_shot link-dialog
    key Return
    ins_gone 'リンク' || fail "the link dialog closes at OK"
    ins_saved "F3 wraps the selection in an anchor" link.html \
      'x <A HREF="x.html">abc</A> y\r\n'
  else
    fail "F3 opens the link dialog"
  fi
else
  fail "the running copy opens link.html"
fi

# Find from the Edit menu with the first "abc" selected: Find Next (the
# default button) selects the second and third, then says the search has
# ended and leaves the third selected, which a typed Z then replaces.
if ins_open find.html 'abc abc abc\r\n'; then
  key ctrl+Home shift+Right shift+Right shift+Right alt+e
  key f
  if dlg=$(ins_window '検索'); then
    ins_focus "$dlg"
    ins_shot find-dialog
    key Return
    key Return
    key Return
    if msg=$(ins_window lumbrel); then
      pass "Find Next after the last match shows a message"
      ins_shot find-end-message
      ins_focus "$msg"
      key Return
      ins_gone lumbrel
    else
      fail "Find Next after the last match shows a message"
    fi
    ins_focus "$dlg"
    key Escape
    ins_gone '検索' || fail "Esc closes the find dialog"
    ins_focus "$ins_main"
    typ Z
    ins_saved "Find Next moves forward from the selection and does not wrap" find.html \
      'abc abc Z\r\n'
  else
    fail "the Edit menu opens the find dialog"
  fi
else
  fail "the running copy opens find.html"
fi

# Replace All from the Edit menu: the selection is the find text, matches of
# either case are replaced, Japanese text and line breaks stay as they were;
# a second Replace All finds nothing and says so.
if ins_open replace.html 'ab AB aab\r\n漢字ab-\r\n'; then
  key ctrl+Home shift+Right shift+Right alt+e
  key i
  if dlg=$(ins_window '置換'); then
    ins_focus "$dlg"
    key Tab
    typ X
    ins_shot replace-dialog
    key alt+a
    if ins_window lumbrel 5 >/dev/null; then
      fail "Replace All with matches shows no message"
      ins_focus "$(ins_window lumbrel)"
      key Return
    else
      pass "Replace All with matches shows no message"
    fi
    ins_focus "$dlg"
    key alt+a
    if msg=$(ins_window lumbrel); then
      pass "Replace All with no match left shows a message"
      ins_shot replace-none-message
      ins_focus "$msg"
      key Return
      ins_gone lumbrel
    else
      fail "Replace All with no match left shows a message"
    fi
    ins_focus "$dlg"
    key Escape
    ins_gone '置換' || fail "Esc closes the replace dialog"
    ins_saved "Replace All through the dialog gives the replaced bytes" replace.html \
      'X X aX\r\n漢字X-\r\n'
  else
    fail "the Edit menu opens the replace dialog"
  fi
else
  fail "the running copy opens replace.html"
fi
