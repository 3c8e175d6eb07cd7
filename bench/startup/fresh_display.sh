# Sourced by the start-up scripts: a private Xvfb display and a fresh user for
# the programs they launch. The caller sets `work` (a scratch folder, removed
# by the caller) and `xvfb_pid` (empty), and stops the display through it.

export LC_ALL=C  # a dot in $EPOCHREALTIME, and in the figures printed
display_limit_seconds=10
poll_pause=0.005

# Waits up to $2 seconds for the command "$3..." to succeed; fails after that.
wait_for() {
  local what=$1 limit=$2 deadline
  shift 2
  deadline=$((${EPOCHREALTIME/./} + limit * 1000000))
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] ||
      { echo "startup: $what: no result within ${limit} s" >&2; return 1; }
    sleep "$poll_pause"
  done
}

# Without -noreset the server resets whenever its last client leaves, and a
# program launched during the reset cannot connect.
start_display() {
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for "Xvfb start" "$display_limit_seconds" grep -q '[0-9]' "$work/display" ||
    { cat "$work/xvfb.log" >&2; exit 1; }
  DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  export DISPLAY
  wait_for "Xvfb answering on $DISPLAY" "$display_limit_seconds" display_answers ||
    { cat "$work/xvfb.log" >&2; exit 1; }
}

display_answers() { xwininfo -root >/dev/null 2>&1; }

# A fresh user without a desktop session, so no run depends on the one before.
isolate_environment() {
  mkdir -p "$work/home" "$work/data" "$work/runtime"
  chmod 700 "$work/runtime"
  export HOME=$work/home XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS TAVELO_EXTRA_CA_FILE
}
