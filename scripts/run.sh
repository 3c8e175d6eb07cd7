#!/usr/bin/env bash
# Installs what is missing, builds, starts the fake backend with demo data and
# runs the client against it. The backend stops when the client exits.
# Arguments are handed to the client.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/run
cert_dir=$build_dir/certs
backend=$build_dir/tools/fake_backend/fake_backend_server
client=$build_dir/src/host/tavelo_chat
port=8443
ready_line="fake backend listening on https://127.0.0.1:$port"
ready_limit_seconds=30
stop_limit_seconds=5

say() { echo "run: $*"; }

bash scripts/deps.sh

# The demo data serves the conversation wallpaper at a fixed address.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELO_BUILD_TESTS=OFF \
  -DTAVELO_WALLPAPER_URL="https://127.0.0.1:$port/files/wallpaper/wallpaper.png" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  say "no display found. On a machine without a desktop session, run it on a virtual one:"
  say "  xvfb-run -a scripts/run.sh"
  exit 1
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  say "⚠️ no session bus: the client cannot reach the Secret Service to keep its tokens"
fi

# make_certs.sh keeps a set it finds; one about to expire is removed first.
certificates_usable() {
  [ -s "$cert_dir/ca.pem" ] && [ -s "$cert_dir/server.pem" ] && [ -s "$cert_dir/server.key" ] &&
    openssl x509 -checkend 86400 -noout -in "$cert_dir/server.pem" >/dev/null 2>&1
}

port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

# Polls "$2..." every tenth of a second for at most $1 seconds.
wait_until() {
  local tenths=$(($1 * 10))
  shift
  until "$@"; do
    [ "$tenths" -gt 0 ] || return 1
    sleep 0.1
    tenths=$((tenths - 1))
  done
}

backend_pid=""
backend_gone() { ! kill -0 "$backend_pid" 2>/dev/null; }

# shellcheck disable=SC2317  # run from the EXIT trap
stop_backend() {
  [ -n "$backend_pid" ] || return 0
  kill "$backend_pid" 2>/dev/null || true
  wait_until "$stop_limit_seconds" backend_gone || kill -KILL "$backend_pid" 2>/dev/null || true
  wait "$backend_pid" 2>/dev/null || true
  backend_pid=""
  say "fake backend stopped"
}
trap stop_backend EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# shellcheck disable=SC2317  # run through wait_until
backend_ready_or_gone() { grep -qF "$ready_line" "$1" || backend_gone; }

# Its output stays on this terminal: it shows every one-time code it issues.
start_backend() {
  if [ ! -f tools/fake_backend/make_certs.sh ] || [ ! -x "$backend" ]; then
    say "⚠️ no fake backend here yet (tools/fake_backend/make_certs.sh, $backend):"
    say "   starting the client without one"
    return 0
  fi
  if port_taken; then
    say "❌ port $port is already in use; stop the program that holds it and try again"
    exit 1
  fi
  certificates_usable || rm -rf "$cert_dir"
  bash tools/fake_backend/make_certs.sh "$cert_dir"
  local log=$build_dir/fake_backend.log
  : >"$log"
  stdbuf -oL -eL "$backend" --port "$port" --cert-dir "$cert_dir" --demo > >(tee "$log") 2>&1 &
  backend_pid=$!
  if ! wait_until "$ready_limit_seconds" backend_ready_or_gone "$log"; then
    say "❌ the fake backend was not ready within ${ready_limit_seconds} s (its output is in $log)"
    exit 1
  fi
  if backend_gone; then
    say "❌ the fake backend exited before it was ready (its output is in $log)"
    exit 1
  fi
  export TAVELO_EXTRA_CA_FILE=$PWD/$cert_dir/ca.pem
}

start_backend
status=0
"$client" "$@" || status=$?
exit "$status"
