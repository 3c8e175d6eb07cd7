#!/usr/bin/env bash
# Start-up figures of the client against a bare Qt Widgets window, on a private
# Xvfb display: the time from launch until the main window is viewable, and the
# resident memory once the client shows its login screen (the yardstick: once
# its window is drawn). Prints the medians of RUNS launches of each program and
# the client's ratios to the yardstick.
#
#   bench/startup/measure.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/run, or build/test when build/run lacks a program;
# RUNS defaults to 20 and is at least 10.
#
# STARTUP_SESSION_BUS=1 gives both programs a private session bus, as a desktop
# session has (without it neither has one). STARTUP_NETWORK_MANAGER=1 gives
# them a private system bus on which a stand-in NetworkManager
# (network_manager.py) reports a wired link, as on a desktop that runs
# NetworkManager (without it there is no system bus, and the client watches
# the network through glib's backend). STARTUP_EXTRA_CA_FILE names a PEM
# authority the client is told to trust through TAVELO_EXTRA_CA_FILE, as
# scripts/run.sh does.
#
# STARTUP_PROGRAM (a path below BUILD_DIR), STARTUP_ARGUMENTS (split at blanks)
# and STARTUP_TITLE (the window's title once it counts as shown) measure
# another program against the same bare window instead of the client, such as
# a benchmark's window with its data open (its memory is read once its window
# is drawn, or once it logs STARTUP_READY_LINE when that is set):
#   STARTUP_PROGRAM=bench/chat_list_bench STARTUP_ARGUMENTS=--resident-window \
#     STARTUP_TITLE="Chat list memory" bench/startup/measure.sh build/bench 10
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${2:-20}
shown_limit_seconds=30   # a window not viewable by then fails the measurement
exit_limit_seconds=5     # a program still alive this long after TERM is killed
# Nothing outside tells when the first frame is drawn; the window is mapped just
# before it, and this pause is far longer than one frame of either program.
first_frame_pause=0.5
# The client logs this as it replaces the splash screen with the login screen
# (a fresh user has no session); the login screen is drawn within the pause.
client_ready_line='❌ Navigate LOGIN'
ready_limit_seconds=30

fail() { echo "startup: $*" >&2; exit 1; }

program=${STARTUP_PROGRAM:-src/host/tavelo_chat}
title=${STARTUP_TITLE:-Tavelo Chat}
if [ -n "${STARTUP_PROGRAM:-}" ]; then ready_line=${STARTUP_READY_LINE:-}; else ready_line=$client_ready_line; fi
read -ra arguments <<<"${STARTUP_ARGUMENTS:-}"
programs_in() { [ -x "$1/$program" ] && [ -x "$1/bench/baseline_window" ]; }
if [ $# -ge 1 ]; then
  build_dir=$1
elif programs_in build/run; then
  build_dir=build/run
else
  build_dir=build/test
fi
programs_in "$build_dir" || fail "no $program and baseline_window in $build_dir; build it first"
[[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 10 ] || fail "RUNS must be a number of at least 10"
command -v Xvfb >/dev/null && command -v xwininfo >/dev/null ||
  fail "Xvfb and xwininfo are missing; run scripts/deps.sh"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
bus_pid=""
system_bus_pid=""
network_manager_pid=""
cleanup() {
  [ -z "$program_pid" ] || stop_program
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  [ -z "$network_manager_pid" ] || kill "$network_manager_pid" 2>/dev/null || true
  [ -z "$system_bus_pid" ] || kill "$system_bus_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
source bench/startup/fresh_display.sh

explain_display() {
  display_answers && return 0
  echo "startup: the display $DISPLAY went away; Xvfb said:" >&2
  cat "$work/xvfb.log" >&2
}

window_viewable() {  # title
  ! program_gone ||
    { echo "startup: the program exited early" >&2; tail -20 "$work/program.log" >&2; explain_display; exit 1; }
  xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

program_gone() { ! kill -0 "$program_pid" 2>/dev/null; }

stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait_for "exit after TERM" "$exit_limit_seconds" program_gone ||
    kill -KILL "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

logged_ready() {  # line
  ! program_gone ||
    { echo "startup: the program exited early" >&2; tail -20 "$work/program.log" >&2; exit 1; }
  grep -qF "$1" "$work/program.log"
}

# Appends "milliseconds kibibytes" of one launch to the file $3; with a fourth
# argument that is not empty, the memory is read once the program has logged
# that line.
measure_once() {  # program title results ready-line [arguments...]
  local started shown rss
  started=${EPOCHREALTIME/./}
  "$build_dir/$1" "${@:5}" >"$work/program.log" 2>&1 &
  program_pid=$!
  if ! wait_for "$1 window \"$2\" viewable" "$shown_limit_seconds" window_viewable "$2"; then
    tail -20 "$work/program.log" >&2
    exit 1
  fi
  shown=${EPOCHREALTIME/./}
  if [ -n "$4" ] && ! wait_for "$1 ready" "$ready_limit_seconds" logged_ready "$4"; then
    tail -20 "$work/program.log" >&2
    exit 1
  fi
  sleep "$first_frame_pause"
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status" 2>/dev/null || true)
  [ -n "$rss" ] || { tail -20 "$work/program.log" >&2; fail "$1 exited before its memory was read"; }
  stop_program
  echo "$(((shown - started) / 1000)).$(((shown - started) / 100 % 10)) $rss" >>"$3"
}

median_of_column() {  # file column
  awk -v c="$2" '{ print $c }' "$1" | sort -n |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

start_session_bus() {
  command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing; run scripts/deps.sh"
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid"
  bus_pid=$(cat "$work/bus.pid")
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# A bus of the session kind serves as the system bus: only its address tells
# the programs which bus it is.
start_network_manager() {
  command -v dbus-daemon >/dev/null && /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null ||
    fail "dbus-daemon, python3-dbus or python3-gi is missing; run scripts/deps.sh"
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/system_bus.address" 4>"$work/system_bus.pid"
  system_bus_pid=$(cat "$work/system_bus.pid")
  DBUS_SYSTEM_BUS_ADDRESS=$(cat "$work/system_bus.address")
  export DBUS_SYSTEM_BUS_ADDRESS
  /usr/bin/python3 bench/startup/network_manager.py "$DBUS_SYSTEM_BUS_ADDRESS" >"$work/network_manager.log" 2>&1 &
  network_manager_pid=$!
  wait_for "the stand-in NetworkManager" "$display_limit_seconds" grep -q ready "$work/network_manager.log" ||
    { cat "$work/network_manager.log" >&2; exit 1; }
}

start_display
isolate_environment
[ "${STARTUP_SESSION_BUS:-0}" != 1 ] || start_session_bus
[ "${STARTUP_NETWORK_MANAGER:-0}" != 1 ] || start_network_manager
if [ -n "${STARTUP_EXTRA_CA_FILE:-}" ]; then
  [ -r "$STARTUP_EXTRA_CA_FILE" ] || fail "STARTUP_EXTRA_CA_FILE: $STARTUP_EXTRA_CA_FILE cannot be read"
  export TAVELO_EXTRA_CA_FILE=$STARTUP_EXTRA_CA_FILE
fi

# One unrecorded launch each warms the file cache; the recorded ones alternate
# so that drift in the machine's load touches both programs alike.
measure_once bench/baseline_window "Baseline" /dev/null ""
measure_once "$program" "$title" /dev/null "$ready_line" "${arguments[@]}"
for ((i = 1; i <= runs; i++)); do
  measure_once bench/baseline_window "Baseline" "$work/baseline" ""
  measure_once "$program" "$title" "$work/client" "$ready_line" "${arguments[@]}"
done

base_ms=$(median_of_column "$work/baseline" 1)
base_kib=$(median_of_column "$work/baseline" 2)
client_ms=$(median_of_column "$work/client" 1)
client_kib=$(median_of_column "$work/client" 2)
bus=no
[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || bus=yes
[ -z "$network_manager_pid" ] || bus="$bus; system bus with NetworkManager"
awk -v bus="$bus" -v ca="${TAVELO_EXTRA_CA_FILE:-none}" -v runs="$runs" -v dir="$build_dir" -v bm="$base_ms" -v bk="$base_kib" -v cm="$client_ms" -v ck="$client_kib" -v name="$(basename "$program")" 'BEGIN {
  printf "startup: medians of %d launches each on Xvfb, programs from %s (session bus: %s, extra CA file: %s)\n", runs, dir, bus, ca
  printf "  %-16s %12s %14s\n", "", "shown (ms)", "VmRSS (MiB)"
  printf "  %-16s %12.1f %14.1f\n", "baseline_window", bm, bk / 1024
  printf "  %-16s %12.1f %14.1f\n", name, cm, ck / 1024
  printf "startup ratio, launch to window shown: %.2f\n", cm / bm
  printf "startup ratio, resident memory when ready: %.2f\n", ck / bk
  printf "resident memory above the bare window: %+.1f MiB\n", (ck - bk) / 1024
}'
