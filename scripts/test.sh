#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any
# failure.
#
#   scripts/test.sh          one build with AddressSanitizer, UndefinedBehaviorSanitizer
#                            and warnings as errors (build/asan), the whole suite in it,
#                            then the Windows host under Wine (scripts/windows.sh), with
#                            the fuzz targets (scripts/fuzz.sh, FUZZ_SECONDS each) running
#                            beside these two
#   scripts/test.sh --plain  the quick local check: a plain Debug build (build/test) and
#                            the whole suite in it; no sanitizers, no fuzzing
#   scripts/test.sh --ci     as the default, with lean debug information (line tables
#                            only), which is what .ci/run asks for
#
# TEST_JOBS sets how many tests run at once (default: the number of usable cores).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

mode=full
speed_args=()
for arg in "$@"; do
  case "$arg" in
    --plain) mode=plain ;;
    --ci) speed_args+=(-DTAVELO_DEBUG_INFO=lines) ;;
    *) echo "test: unknown argument $arg (use --plain or --ci)"; exit 2 ;;
  esac
done

bash scripts/deps.sh || exit 1

jobs=$(nproc)
test_jobs="${TEST_JOBS:-$jobs}"
failed=0
failed_logs=()
passed_total=0
failed_total=0

# CTest runs each test program in a few processes; every process writes its
# cases' results into build-dir/gtest-results (a test that names no file of
# its own gets one there by gtest's choice), which give the count of cases.
# A CTest test that fails without a results file (a crash, a time-out) counts
# as one failed case.
run_ctest() {  # build-dir label
  local log="$1/ctest.log"
  local results
  results="$(cd "$1" && pwd)/gtest-results"
  rm -rf "$results" && mkdir -p "$results"
  (cd "$1" && GTEST_OUTPUT="xml:$results/" ctest --output-on-failure --timeout 900 -j "$test_jobs") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ] && leak_scan_failed_alone "$log"; then
    echo "test: $2: LeakSanitizer's scan failed by itself at a program's exit; that program runs once more"
    (cd "$1" && GTEST_OUTPUT="xml:$results/" ctest --rerun-failed --output-on-failure --timeout 900 -j "$test_jobs") 2>&1 |
      tee -a "$log"
    status=${PIPESTATUS[0]}
  fi
  local cases=0 case_failures=0 file n f
  for file in "$results"/*.xml; do
    [ -e "$file" ] || continue
    n=$(grep -m1 -o '<testsuites [^>]*' "$file" | grep -o ' tests="[0-9]*"' | grep -o '[0-9]*')
    f=$(grep -m1 -o '<testsuites [^>]*' "$file" | grep -o ' failures="[0-9]*"' | grep -o '[0-9]*')
    cases=$((cases + ${n:-0}))
    case_failures=$((case_failures + ${f:-0}))
  done
  local line ctest_failures=0
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  [ -n "$line" ] && ctest_failures=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  # Failed processes that wrote no results (a crash) count once each.
  [ "$ctest_failures" -gt "$case_failures" ] && case_failures=$ctest_failures
  echo "test: $2: $((cases - case_failures)) of ${cases} test cases passed"
  passed_total=$((passed_total + cases - case_failures))
  failed_total=$((failed_total + case_failures))
  [ "$status" -eq 0 ] || { echo "test: $2 tests failed"; failed=1; failed_logs+=("$log"); }
}

# Whether each program that failed did so only because LeakSanitizer's scan
# at its exit could not stop the program's threads, every case having passed
# and nothing reported: a failure of the scan, not of the program.
leak_scan_failed_alone() {  # ctest-log
  local failed scans
  failed=$(grep -cE '^[[:space:]]+[0-9]+ - .+ \(' "$1")
  scans=$(grep -c 'LeakSanitizer has encountered a fatal error' "$1")
  [ "$failed" -gt 0 ] && [ "$failed" -eq "$scans" ] &&
    ! grep -qE '^==[0-9]+==ERROR|runtime error:|^\[  FAILED  \]|QFATAL|ASSERT: |SegFault|Timeout' "$1"
}

# A crashed test's sanitizer report sits in the middle of a long log; the
# failure's first lines are repeated at the very end, where a reader of a
# shortened log still sees them.
print_failure_summaries() {
  local log
  for log in "${failed_logs[@]}"; do
    grep -nE '^==[0-9]+==(ERROR|WARNING)|runtime error:|^SUMMARY: |^\[  FAILED  \]|Subprocess aborted|QFATAL|ASSERT: ' "$log" | head -40
    grep -A30 -m1 -E '^==[0-9]+==ERROR' "$log"
  done
}

build() {  # build-dir cmake-args...
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVELO_WERROR=ON "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs"
}

if [ "$mode" = plain ]; then
  if build build/test "${speed_args[@]}"; then run_ctest build/test "plain build"; else
    echo "test: plain build failed"; failed=1
  fi
else
  sanitizer_built=0
  if build build/asan -DTAVELO_SANITIZE=ON -DTAVELO_BUILD_BENCH=OFF "${speed_args[@]}"; then sanitizer_built=1; else
    echo "test: sanitizer build failed"; failed=1
  fi

  # The fuzz run (its own build, then every target for FUZZ_SECONDS) goes on
  # beside the suite and the Windows suite, which spend much of their time
  # waiting on servers, Xvfb and Wine; its output follows theirs.
  fuzz_pid=""
  if [ -d fuzz ]; then
    mkdir -p build
    bash scripts/fuzz.sh "${speed_args[@]}" >build/fuzz.log 2>&1 &
    fuzz_pid=$!
  fi

  if [ "$sanitizer_built" -eq 1 ]; then
    # A failed Qt assertion aborts: handle_abort puts its stack in the log.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:handle_abort=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    run_ctest build/asan "sanitizer build"
    unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
  fi

  # The Windows host: cross-built and tested under Wine, counted as one suite.
  if bash scripts/windows.sh; then passed_total=$((passed_total + 1)); else
    echo "test: Windows suite failed"; failed=1; failed_total=$((failed_total + 1))
  fi

  if [ -n "$fuzz_pid" ]; then
    fuzz_status=0
    wait "$fuzz_pid" || fuzz_status=$?
    cat build/fuzz.log
    if [ "$fuzz_status" -eq 0 ]; then passed_total=$((passed_total + 1)); else
      echo "test: fuzzing found a failure"; failed=1; failed_total=$((failed_total + 1))
    fi
  fi
fi

[ ${#failed_logs[@]} -eq 0 ] || { echo "test: what the failing tests reported"; print_failure_summaries; }
echo "all suites: ${passed_total} passed, ${failed_total} failed"
exit "$failed"
