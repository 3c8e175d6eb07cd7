#!/usr/bin/env bash
# Counts the instructions one iteration of a benchmark takes, and of its
# baseline, under callgrind, and prints their ratio. Instruction counts hardly
# move when the machine is busy, where times swing by a fifth and more.
#
#   bench/instructions.sh [-s] [-a | -f PATTERN] PROGRAM BENCHMARK BASELINE [ITERATIONS]
#
# PROGRAM is a Google Benchmark program whose two benchmarks take
# ->Apply(benchIterations) (bench/bench_iterations.h), so that they run an
# exact number of iterations. Each one runs twice, with ITERATIONS (default 10)
# and twice as many, and callgrind counts only inside the functions matching
# PATTERN (default: the benchmark's own function; a program may put its timed
# work into functions of its own, such as "*Measured*"). The difference of the
# two counts over ITERATIONS is one iteration's work: whatever a benchmark does
# once before its loop cancels out. With -s, valgrind instruments only the
# program's CountedScope parts (bench/bench_iterations.h), which makes a long
# set-up far quicker; PATTERN must then lie inside those parts. With -a,
# everything the process runs is counted, in all its threads (a benchmark
# whose work runs partly on threads of the libraries, such as the network's).
#
# Example: bench/instructions.sh -s -f '*Measured*' build/bench/bench/conversation_bench \
#            paintBubblesAfterJump paintPlainLinesAfterJump 20
set -euo pipefail

pattern=""
collect_all=no
instrument=yes
while [ $# -gt 0 ]; do
  case "$1" in
    -s) instrument=no; shift ;;
    -f) pattern="$2"; shift 2 ;;
    -a) collect_all=yes; shift ;;
    *) break ;;
  esac
done
if [ $# -lt 3 ]; then
  sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
program="$1"
benchmark="$2"
baseline="$3"
iterations="${4:-10}"
command -v valgrind >/dev/null || {
  echo "instructions: valgrind is missing (scripts/deps.sh installs it)" >&2
  exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# count NAME RUNS: the instructions counted while NAME runs RUNS iterations.
count() {
  local name="$1" runs="$2" collect="${pattern:-*$1*}"
  local out="$work/$name.$runs"
  local collecting=(--collect-atstart=no "--toggle-collect=$collect")
  [ "$collect_all" = no ] || collecting=(--collect-atstart=yes)
  TAVELO_BENCH_ITERATIONS="$runs" QT_QPA_PLATFORM=offscreen \
    valgrind --tool=callgrind --callgrind-out-file="$out.callgrind" \
    --instr-atstart="$instrument" "${collecting[@]}" \
    "$program" --benchmark_filter="^$name(/.*)?\$" --benchmark_out="$out.json" --benchmark_out_format=json \
    >/dev/null 2>"$out.log" || {
    echo "instructions: $name failed, see below" >&2
    tail -20 "$out.log" >&2
    exit 1
  }
  # The program must have run exactly the iterations asked for.
  grep -q "\"iterations\": $runs," "$out.json" || {
    echo "instructions: $name did not run $runs iterations (does it take ->Apply(benchIterations)?)" >&2
    exit 1
  }
  # "totals" is what was counted; "summary" stays 0 when instrumenting starts late.
  sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out.callgrind" | head -1
}

# perIteration NAME: the instructions of one iteration.
perIteration() {
  local once twice
  once="$(count "$1" "$iterations")"
  twice="$(count "$1" $((iterations * 2)))"
  echo $(((twice - once) / iterations))
}

measured="$(perIteration "$benchmark")"
base="$(perIteration "$baseline")"
awk -v a="$measured" -v b="$base" -v na="$benchmark" -v nb="$baseline" 'BEGIN {
  printf "%s: %.0f instructions per iteration\n%s: %.0f instructions per iteration\nratio: %.2f\n", na, a, nb, b, (b > 0 ? a / b : 0)
}'
