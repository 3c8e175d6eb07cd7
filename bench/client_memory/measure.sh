#!/usr/bin/env bash
# Resident memory of the real client with the whole history of its largest
# conversation, beside the bare window at the same size. On a private Xvfb
# display, as a fresh user, against the fake backend's scale set (1,000 chats,
# one of 10,000 messages): signs the client in through its screens with the
# fixed one-time code, sizes the window to 1600 × 1000, opens the largest
# conversation and pages back to its first message with the mouse wheel,
# reading /proc/PID/smaps_rollup (Rss, Pss, Anonymous) at each step.
#
#   bench/client_memory/measure.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/bench (a Release build with the benchmarks, for
# bench/baseline_window); RUNS defaults to 2. Prints one table per run and the
# final figure of each. Input goes through xdotool; the client's own log says
# when each step has happened, and every wait is bounded. The backend listens
# on the port the client is built for (8443), which must be free.
#
# CLIENT_MEMORY_KEEP=DIR keeps there each run's client log and the full
# /proc/PID/smaps of every step (run1.login.smaps, ...), for a breakdown by
# mapping; the first run's is printed: resident memory by mapping at the
# first message against the bare window, the largest differences first.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=${1:-build/bench}
runs=${2:-2}
port=8443
code=123456
width=1600
height=1000
messages_per_page=200     # the conversation's page, as the client asks for it
long_chat_messages=10000  # the scale set's largest conversation
report_every_pages=10
step_limit_seconds=60      # sign-in, opening, a page: each must happen by then
# A step is over once the client has logged nothing for this long: twice the
# second of quiet after which the client hands freed heap back, so that a
# loaded machine's late timer is not read as memory held.
quiet_seconds=2
exit_limit_seconds=5

fail() { echo "client_memory: $*" >&2; exit 1; }

backend=$build_dir/tools/fake_backend/fake_backend_server
client=$build_dir/src/host/tavelo_chat
baseline=$build_dir/bench/baseline_window
for program in "$backend" "$client" "$baseline"; do
  [ -x "$program" ] || fail "no $program; build $build_dir with -DTAVELO_BUILD_BENCH=ON first"
done
if ! [[ "$runs" =~ ^[0-9]+$ ]] || [ "$runs" -lt 1 ]; then fail "RUNS must be a number of at least 1"; fi
for tool in Xvfb xwininfo xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run scripts/deps.sh"
done
(exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && fail "port $port is in use; stop the program that holds it"

work=$(mktemp -d)
xvfb_pid="" backend_pid="" program_pid=""
stop() {  # pid
  kill "$1" 2>/dev/null || true
  local tenths=$((exit_limit_seconds * 10))
  while kill -0 "$1" 2>/dev/null && [ "$tenths" -gt 0 ]; do sleep 0.1; tenths=$((tenths - 1)); done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  [ -z "$program_pid" ] || stop "$program_pid"
  [ -z "$backend_pid" ] || stop "$backend_pid"
  [ -z "$xvfb_pid" ] || stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
source bench/startup/fresh_display.sh

program_alive() {
  kill -0 "$program_pid" 2>/dev/null && return 0
  echo "client_memory: the program exited early" >&2
  tail -20 "$work/program.log" >&2
  exit 1
}

logged() { program_alive && grep -qF "$1" "$work/program.log"; }
logged_count() { grep -c "$1" "$work/program.log" || true; }

# Quiet: nothing logged for quiet_seconds, and every call the client made answered.
settled_since=""
settle_check() {
  program_alive
  local size calls answers
  size=$(stat -c %s "$work/program.log")
  calls=$(logged_count "^ API Call: ")
  answers=$(logged_count "^ Response Status: ")
  if [ "$size" != "${settled_size:-}" ] || [ "$answers" -lt "$calls" ]; then
    settled_size=$size
    settled_since=${EPOCHREALTIME/./}
    return 1
  fi
  [ $((${EPOCHREALTIME/./} - settled_since)) -ge "$(awk -v s="$quiet_seconds" 'BEGIN { print int(s * 1000000) }')" ]
}
settle() {
  settled_size="" settled_since=${EPOCHREALTIME/./}
  wait_for "the client settling after \"$1\"" "$step_limit_seconds" settle_check || { tail -20 "$work/program.log" >&2; exit 1; }
}

# Appends "step Rss Pss Anonymous" (KiB) of the running program to the run's table.
record() {  # step
  [ -z "${CLIENT_MEMORY_KEEP:-}" ] || cp "/proc/$program_pid/smaps" "$CLIENT_MEMORY_KEEP/run$run.$1.smaps"
  awk -v step="$1" '/^(Rss|Pss|Anonymous):/ { v[$1] = $2 }
    END { if (v["Rss:"] == "") exit 1; print step, v["Rss:"], v["Pss:"], v["Anonymous:"] }' \
    "/proc/$program_pid/smaps_rollup" >>"$work/table" || fail "could not read the memory of $1"
}

window_of() {  # title
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1
}
window_shown() { program_alive && [ -n "$(window_of "$1")" ]; }

# Starts a program and waits until its window, titled $2, is viewable and sized.
launch() {  # program title [arguments...]
  "$1" "${@:3}" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for "$1 window \"$2\" shown" "$step_limit_seconds" window_shown "$2" || exit 1
  window=$(window_of "$2")
  xdotool windowsize "$window" "$width" "$height"
  wait_for "$2 at ${width}x$height" "$step_limit_seconds" window_sized "$window" || exit 1
}
window_sized() {
  xwininfo -id "$1" | awk -v w="$width" -v h="$height" '/Width:/ { ww = $2 } /Height:/ { hh = $2 } END { exit !(ww == w && hh == h) }'
}

click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

older_pages() { logged_count "^ API Call: .*beforeMessageId="; }

measure_baseline() {
  launch "$baseline" Baseline
  sleep "$quiet_seconds"  # the bare window draws once and does nothing else
  record baseline_window
  stop "$program_pid"
  program_pid=""
}

# The client, from its login screen to the first message of the long chat.
measure_client() {
  rm -rf "${work:?}/home" "${work:?}/data" "${work:?}/runtime"
  isolate_environment
  export TAVELO_EXTRA_CA_FILE=$work/certs/ca.pem
  launch "$client" "Tavelo Chat"
  wait_for "the login screen" "$step_limit_seconds" logged "❌ Navigate LOGIN" || exit 1
  settle login
  record login

  xdotool windowfocus --sync "$window"
  sign_in
  wait_for "the chat list" "$step_limit_seconds" logged "/api/home/chats" || exit 1
  settle "chat list"
  record chat_list

  open_long_chat
  wait_for "the long chat's first page" "$step_limit_seconds" logged "/api/chat/messages" || exit 1
  settle "conversation opened"
  record conversation

  page_back
  [ -z "${CLIENT_MEMORY_KEEP:-}" ] || cp "$work/program.log" "$CLIENT_MEMORY_KEEP/run$run.client.log"
  stop "$program_pid"
  program_pid=""
}

# Where to point, in the window at width × height: the login card is centred;
# the chat list's first row and the conversation are in the two panes.
phone_field=($((width / 2 + 8)) $((height / 2 - 8)))
generate_button=($((width / 2)) $((height / 2 + 78)))
first_chat=(254 89)
conversation=(1080 $((height / 2 - 9)))

sign_in() {
  click_at "${phone_field[@]}"
  xdotool type --delay 20 9876543210
  click_at "${generate_button[@]}"
  wait_for "the code sent" "$step_limit_seconds" logged "/api/auth/generate-otp" || exit 1
  settle "the code screen"
  xdotool type --delay 20 "$code"  # the code screen signs in at the sixth digit
}

open_long_chat() { click_at "${first_chat[@]}"; }

# Wheels up over the conversation until the client has asked for the page
# before the first message, recording every report_every_pages pages; then
# checks it asks for no more.
page_back() {
  local pages=$((long_chat_messages / messages_per_page)) asked=0 deadline
  xdotool mousemove --window "$window" "${conversation[@]}"
  while [ "$asked" -lt "$pages" ]; do
    deadline=$((${EPOCHREALTIME/./} + step_limit_seconds * 1000000))
    until [ "$(older_pages)" -gt "$asked" ]; do
      program_alive
      [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || fail "no older page after page $asked within ${step_limit_seconds} s"
      xdotool click --repeat 10 --delay 5 4
    done
    asked=$((asked + 1))
    if [ $((asked % report_every_pages)) -eq 0 ] && [ "$asked" -lt "$pages" ]; then
      settle "page $asked"
      record "messages_$(((asked + 1) * messages_per_page))"
    fi
  done
  # The last request, asked with the first message's id, comes back empty.
  settle "the first message"
  xdotool click --repeat 50 --delay 5 4
  settle "the first message"
  [ "$(older_pages)" -eq "$pages" ] || fail "the client went on asking past the first message"
  record first_message
}

print_run() {
  awk -v run="$1" 'NR == 1 { base = $2 }
    { printf "  %-22s %9.1f %9.1f %10.1f %+12.1f\n", $1, $2 / 1024, $3 / 1024, $4 / 1024, ($2 - base) / 1024 }
    END { printf "run %d: resident at the first message %+.1f MiB above the bare window\n", run, ($2 - base) / 1024 }
    BEGIN { printf "  %-22s %9s %9s %10s %12s\n", "step", "Rss MiB", "Pss MiB", "Anon MiB", "Rss - bare" }' "$2"
}

rss_by_mapping() {  # smaps file
  awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "") ? "[anonymous]" : $6 }
    /^Rss:/ { rss[name] += $2 } END { for (n in rss) print n, rss[n] }' "$1" | sort
}
print_breakdown() {  # folder
  echo "run 1, resident memory by mapping at the first message against the bare window (MiB):"
  join -a1 -a2 -e0 -o 0,1.2,2.2 <(rss_by_mapping "$1/run1.baseline_window.smaps") \
    <(rss_by_mapping "$1/run1.first_message.smaps") |
    awk '{ d = $3 - $2; if (d > 256 || d < -256) printf "  %+7.1f %7.1f %7.1f  %s\n", d / 1024, $2 / 1024, $3 / 1024, $1 }' |
    sort -rn | head -16
}

bash tools/fake_backend/make_certs.sh "$work/certs" >/dev/null
"$backend" --port "$port" --cert-dir "$work/certs" --scale-set --code "$code" >"$work/backend.log" 2>&1 &
backend_pid=$!
wait_for "the fake backend" "$step_limit_seconds" grep -q "listening on" "$work/backend.log" ||
  { cat "$work/backend.log" >&2; exit 1; }
[ -z "${CLIENT_MEMORY_KEEP:-}" ] || mkdir -p "$CLIENT_MEMORY_KEEP"
start_display
isolate_environment

echo "client_memory: $runs runs on Xvfb at ${width}x$height, programs from $build_dir, $(date -u '+%Y-%m-%d %H:%M UTC')"
for ((run = 1; run <= runs; run++)); do
  : >"$work/table"
  measure_baseline
  measure_client
  print_run "$run" "$work/table"
done
[ -z "${CLIENT_MEMORY_KEEP:-}" ] || print_breakdown "$CLIENT_MEMORY_KEEP"
