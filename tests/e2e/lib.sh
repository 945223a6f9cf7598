# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts (sourced): the tally, a private virtual X
# server, and settings folders of the test's own.

passed=0
failed=0
pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
finish() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit; }

# Fails the run at once unless every named tool is installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { fail "$tool is missing"; finish; }
  done
}

# Starts Xvfb on the first free display number in FIRST..LAST and exports
# DISPLAY; sets xvfb_pid. Logs go to $work/xvfb.log.
start_xvfb() {
  local n
  xvfb_pid=""
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # Ours only while our server runs: two scripts starting at once may both
    # try one number, and the one whose server lost would use the other's.
    for _ in $(seq 50); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  done
  fail "no virtual X server"
  finish
}

# Starts openbox on $DISPLAY and waits until it manages the screen; sets
# wm_pid. A light window manager, as a desktop user has one: it places,
# frames, activates and focuses the windows. Logs go to $work/wm.log.
start_wm() {
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox manages the screen"
  finish
}

# Settings, shell registration, the running-copy socket and the state
# folder (safe copies of files being saved) stay in $work.
private_home() {
  export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
  export XDG_STATE_HOME="$work/state"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export LANG=C.UTF-8
}

# A fresh folder $work for the run; at exit the program ($app_pid, with
# APP_KILL_SIGNAL, TERM by default), the window manager and the X server are
# stopped and the folder removed.
make_work() {
  work=$(mktemp -d)
  xvfb_pid=""
  wm_pid=""
  app_pid=""
  trap cleanup EXIT
}
cleanup() {
  [ -n "$app_pid" ] && kill "-${APP_KILL_SIGNAL:-TERM}" "$app_pid" 2>/dev/null
  [ -n "${helper_pids:-}" ] && kill $helper_pids 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# Sets wid to the window titled exactly $1 (a regular expression), polling
# $2 times every $3 seconds while $app_pid lives; false when none appeared.
wait_for_window() {
  wid=""
  for _ in $(seq "$2"); do
    wid=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep "$3"
  done
  return 1
}

# The same for shown windows only (a closed box lingers unmapped): visible
# prints the id of one whose title matches $1; wait_visible sets wid to it,
# polling $2 times every 0.05 s while $app_pid lives.
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
wait_visible() {
  wid=""
  for _ in $(seq "$2"); do
    wid=$(visible "$1")
    [ -n "$wid" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Processor time of the program ($app_pid) so far, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
# Waits until the program uses less than 3 ticks in 0.3 s, up to $1 s.
wait_idle() {
  local before now
  before=$(ticks)
  for _ in $(seq $(($1 * 10 / 3))); do
    sleep 0.3
    now=$(ticks)
    [ $((now - before)) -lt 3 ] && return 0
    before=$now
  done
  return 1
}
