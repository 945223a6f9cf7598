#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built program as a user would and starts it from its desktop
# entry under Xvfb: first `cmake --install` into a private prefix; then the
# Debian package made by CPack, which lintian must pass with no error or
# warning, and, when root or password-free sudo is at hand and no lumbrel
# package is installed already, is installed (dpkg -i, start, dpkg -r). Each
# start types "<BOD" and Enter, which the completion list turns into
# "<BODY" only when the installed program found its word lists.
# Usage: scripts/test-install.sh [build-dir]
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(readlink -f "${1:-$ROOT/build}")
. "$ROOT/tests/e2e/lib.sh"
need_tools Xvfb xdotool xdpyinfo gio desktop-file-validate appstreamcli man lintian cmake

make_work
start_xvfb 341 390
private_home
cd "$work"

# Starts the entry with a new file, completes a tag, saves, and checks the
# bytes; $1 names the run.
launch_and_type() {
  local what=$1 entry=$2 doc="$work/$1.html"
  : >"$doc"
  gio launch "$entry" "$doc" >"$work/$what.log" 2>&1
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --name "^Lumbrel - $what.html\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  if [ -z "$wid" ]; then
    fail "$what: the desktop entry starts the program on the file ($(head -c 300 "$work/$what.log"))"
    return
  fi
  pass "$what: the desktop entry starts the program on the file"
  app_pid=$(xdotool getwindowpid "$wid" 2>/dev/null)
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove --sync $((X + 120)) $((Y + 160)) click 1
  sleep 0.3
  xdotool type --delay 80 "<BOD"
  sleep 0.3
  xdotool key Return
  sleep 0.2
  xdotool type --delay 80 ">"
  xdotool key ctrl+s
  sleep 0.8
  [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/$what.png"
  if [ "$(cat "$doc")" = "<BODY>" ]; then
    pass "$what: completion from the installed word lists, then Ctrl+S"
  else
    fail "$what: completion from the installed word lists, then Ctrl+S: got '$(head -c 80 "$doc" | od -c | head -2)'"
  fi
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  app_pid=""
}

# Exactly these files, and the link.
check_tree() {
  local what=$1 prefix=$2 f missing=""
  for f in lib/lumbrel/lumbrel lib/lumbrel/tag.dat lib/lumbrel/param.dat lib/lumbrel/lumbrel_help.html \
    share/applications/lumbrel.desktop share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/lumbrel.png \
    share/doc/lumbrel/copyright share/doc/lumbrel/changelog.Debian.gz \
    share/man/man1/lumbrel.1.gz share/man/ja/man1/lumbrel.1.gz share/metainfo/org.example.lumbrel.metainfo.xml; do
    [ -f "$prefix/$f" ] || missing+=" $f"
  done
  [ "$(readlink -f "$prefix/bin/lumbrel")" = "$(readlink -f "$prefix/lib/lumbrel/lumbrel")" ] || missing+=" bin/lumbrel"
  if [ -z "$missing" ]; then pass "$what: program, word lists, help, entry and icons in place"; else fail "$what: missing$missing"; fi
  if desktop-file-validate "$prefix/share/applications/lumbrel.desktop" >"$work/validate.log" 2>&1 &&
    ! grep -q error "$work/validate.log"; then
    pass "$what: the desktop entry is valid"
  else
    fail "$what: the desktop entry is valid: $(cat "$work/validate.log")"
  fi
  if appstreamcli validate --no-net "$prefix/share/metainfo/org.example.lumbrel.metainfo.xml" >"$work/validate.log" 2>&1; then
    pass "$what: the AppStream metadata is valid"
  else
    fail "$what: the AppStream metadata is valid: $(cat "$work/validate.log")"
  fi
  local page
  for page in man1 ja/man1; do
    # man puts the page's own warnings (and groff's) on stderr.
    LANG=ja_JP.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page/lumbrel.1.gz" 2>"$work/man.log" >"$work/man.txt"
    if [ -s "$work/man.txt" ] && [ ! -s "$work/man.log" ]; then
      pass "$what: the manual page $page/lumbrel.1 renders without warnings"
    else
      fail "$what: the manual page $page/lumbrel.1 renders without warnings: $(head -5 "$work/man.log")"
    fi
  done
}

# The MIME association as the desktop sees it.
check_mime() {
  XDG_DATA_DIRS="$1:/usr/share" gio mime text/html >"$work/mime.log" 2>&1
  if grep -q "lumbrel\.desktop" "$work/mime.log"; then
    pass "$2: offered for text/html"
  else
    fail "$2: offered for text/html: $(cat "$work/mime.log")"
  fi
}

# 1. cmake --install into a prefix of our own.
prefix="$work/prefix"
if cmake --install "$BUILD" --prefix "$prefix" >"$work/install.log" 2>&1; then
  pass "cmake --install into $prefix"
  check_tree "cmake --install" "$prefix"
  check_mime "$prefix/share" "cmake --install"
  launch_and_type installed "$prefix/share/applications/lumbrel.desktop"
else
  fail "cmake --install: $(tail -5 "$work/install.log")"
fi

# 2. The Debian package.
rm -f "$BUILD"/lumbrel_*.deb
if ! (cd "$BUILD" && cpack -G DEB >"$work/cpack.log" 2>&1); then
  fail "cpack makes a Debian package: $(tail -5 "$work/cpack.log")"
  finish
fi
deb=$(ls "$BUILD"/lumbrel_*.deb)
pass "cpack makes $(basename "$deb")"
# The text control is linked in statically, not taken from the system.
depends=$(dpkg-deb -f "$deb" Depends)
if grep -qi qscintilla <<<"$depends"; then
  fail "the package depends on no QScintilla library: $depends"
else
  pass "the package depends on no QScintilla library"
fi
# What a packager is held to: infos may stay, errors and warnings may not.
# lintian's exit status also fails when it cannot read the package.
if lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian finds no error or warning ($(grep -c '^[IP]: ' "$work/lintian.log") infos)"
else
  fail "lintian finds no error or warning: $(grep -v 'root privileges' "$work/lintian.log" | head -10)"
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then as_root=(sudo -n); else
    echo "SKIP: the Debian package needs root or password-free sudo"
    finish
  fi
fi
if dpkg-query -W -f='${Status}' lumbrel 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a lumbrel package is installed already; it is left alone"
  finish
fi
# dpkg waits for nobody: another apt-get may hold its lock for a while.
dpkg_retry() {
  local i
  for i in $(seq 60); do
    "${as_root[@]}" dpkg "$@" >"$work/dpkg.log" 2>&1 && return 0
    grep -q 'lock' "$work/dpkg.log" || return 1
    sleep 2
  done
  return 1
}
if dpkg_retry -i "$deb"; then
  pass "dpkg -i installs it"
  check_tree "package" /usr
  check_mime /usr/share package
  mapfile -t owned < <(dpkg -L lumbrel | grep -v '^/usr\(/[a-z]*\)\?$')
  launch_and_type packaged /usr/share/applications/lumbrel.desktop
  if dpkg_retry -r lumbrel; then
    left=""
    for f in "${owned[@]}"; do [ -e "$f" ] && [ ! -d "$f" ] && left+=" $f"; done
    [ -e /usr/bin/lumbrel ] && left+=" /usr/bin/lumbrel"
    [ -d /usr/lib/lumbrel ] && left+=" /usr/lib/lumbrel"
    if [ -z "$left" ]; then pass "dpkg -r removes every file"; else fail "dpkg -r leaves$left"; fi
  else
    fail "dpkg -r lumbrel: $(tail -5 "$work/dpkg.log")"
  fi
else
  fail "dpkg -i installs it: $(tail -5 "$work/dpkg.log")"
fi
finish
