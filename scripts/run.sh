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

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  say "no display found. On a machine without a desktop session, run it on a virtual one:"
  say "  xvfb-run -a scripts/run.sh"
  exit 1
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  say "⚠️ no session bus: the client cannot reach the Secret Service to keep its tokens"
fi

# A certificate set that is missing or about to expire is made anew.
certificates_usable() {
  [ -s "$cert_dir/ca.pem" ] && [ -s "$cert_dir/server.pem" ] && [ -s "$cert_dir/server.key" ] &&
    openssl x509 -checkend 86400 -noout -in "$cert_dir/server.pem" >/dev/null 2>&1
}

port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

backend_pid=""
stop_backend() {
  [ -n "$backend_pid" ] || return 0
  kill "$backend_pid" 2>/dev/null || true
  local waited=0
  while kill -0 "$backend_pid" 2>/dev/null && [ "$waited" -lt $((stop_limit_seconds * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -KILL "$backend_pid" 2>/dev/null || true
  wait "$backend_pid" 2>/dev/null || true
  backend_pid=""
  say "fake backend stopped"
}
trap stop_backend EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Its output stays on this terminal: it shows every one-time code it issues.
start_backend() {
  if [ ! -f tools/fake_backend/make_certs.sh ] || [ ! -x "$backend" ]; then
    say "⚠️ the fake backend is not part of this tree yet: starting the client without a backend"
    return 0
  fi
  if port_taken; then
    say "❌ port $port is already in use; stop the program that holds it and try again"
    exit 1
  fi
  certificates_usable || bash tools/fake_backend/make_certs.sh "$cert_dir"
  local log=$build_dir/fake_backend.log
  : >"$log"
  stdbuf -oL -eL "$backend" --port "$port" --cert-dir "$cert_dir" --demo > >(tee "$log") 2>&1 &
  backend_pid=$!
  local waited=0
  until grep -qF "$ready_line" "$log"; do
    if ! kill -0 "$backend_pid" 2>/dev/null; then
      wait "$backend_pid" 2>/dev/null || true
      backend_pid=""
      say "❌ the fake backend exited before it was ready (its output is in $log)"
      exit 1
    fi
    if [ "$waited" -ge $((ready_limit_seconds * 10)) ]; then
      say "❌ the fake backend was not ready within ${ready_limit_seconds} s (its output is in $log)"
      exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  export TAVELO_EXTRA_CA_FILE=$PWD/$cert_dir/ca.pem
}

start_backend
status=0
"$client" "$@" || status=$?
exit "$status"
