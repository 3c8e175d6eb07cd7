#!/usr/bin/env bash
# Writes src/app/startup_functions.txt: the application library's functions
# that start-up runs up to the login screen, which the library's link places
# together (src/app/CMakeLists.txt). Runs the client of a Release build under
# callgrind on a private Xvfb display as a fresh user, stops it once it shows
# the login screen, and lists every function of libapp.so that ran, by its
# symbol name.
#
#   bench/startup/order.sh [BUILD_DIR]      (default build/bench)
#
# Run it again when start-up changes much; the list only orders the code, so a
# stale one costs memory, never correctness (the test host_library,
# tests/host/library_check.sh, fails once too much of it names functions that
# are gone).
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build/bench}
program=$build_dir/src/host/tavelo_chat
[ -x "$program" ] || { echo "order: no $program; build it first" >&2; exit 1; }
command -v valgrind >/dev/null && command -v Xvfb >/dev/null && command -v xwininfo >/dev/null ||
  { echo "order: valgrind, Xvfb and xwininfo are needed; run scripts/deps.sh" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source bench/startup/fresh_display.sh
start_display
isolate_environment

valgrind --tool=callgrind --demangle=no --dump-line=no --callgrind-out-file="$work/profile" \
  "$program" >"$work/log" 2>&1 &
program_pid=$!
deadline=$((SECONDS + 300))
until grep -qF '❌ Navigate LOGIN' "$work/log"; do
  kill -0 "$program_pid" 2>/dev/null || { tail -20 "$work/log" >&2; exit 1; }
  [ "$SECONDS" -lt "$deadline" ] || { echo "order: no login screen within 300 s" >&2; exit 1; }
  sleep 0.2
done
sleep 2  # the login screen's first frame
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""

# The profile names each object and function once, as "ob=(N) name" or
# "fn=(N) name", and by its number alone after that; cob= and cfn= lines
# (callees) define numbers too. A function's lines follow its fn= line under
# the latest ob=. Recursion marks a name with 'N, which the symbol lacks.
awk '
  match($0, /^c?ob=\([0-9]+\)/) {
    id = substr($0, 1, RLENGTH); sub(/^c/, "", id)
    if (length($0) > RLENGTH) objects[id] = substr($0, RLENGTH + 2)
    if ($0 ~ /^ob=/) object = objects[id]
    next
  }
  match($0, /^c?fn=\([0-9]+\)/) {
    id = substr($0, 1, RLENGTH); sub(/^c/, "", id)
    if (length($0) > RLENGTH) functions[id] = substr($0, RLENGTH + 2)
    if ($0 ~ /^fn=/ && object ~ /\/libapp\.so$/) {
      name = functions[id]; sub(/'\''[0-9]+$/, "", name)
      # An address stands for code without a symbol, which the list cannot name.
      if (name !~ /^0x/ && !(name in seen)) { seen[name] = 1; print name }
    }
  }
' "$work/profile" >src/app/startup_functions.txt
echo "order: $(wc -l <src/app/startup_functions.txt) functions written to src/app/startup_functions.txt"
