#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Exits non-zero on any
# failure.
#
#   scripts/test.sh          one build with AddressSanitizer, UndefinedBehaviorSanitizer
#                            and warnings as errors (build/asan), the whole suite in it,
#                            then the fuzz targets (scripts/fuzz.sh, FUZZ_SECONDS each) and
#                            the Windows host under Wine (scripts/windows.sh)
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
passed_total=0
failed_total=0

run_ctest() {  # build-dir label
  local log="$1/ctest.log"
  (cd "$1" && ctest --output-on-failure --timeout 600 -j "$test_jobs") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  if [ -n "$line" ]; then
    local total fails
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    fails=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed_total=$((passed_total + total - fails))
    failed_total=$((failed_total + fails))
  fi
  [ "$status" -eq 0 ] || { echo "test: $2 tests failed"; failed=1; }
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
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  if build build/asan -DTAVELO_SANITIZE=ON -DTAVELO_BUILD_BENCH=OFF "${speed_args[@]}"; then
    run_ctest build/asan "sanitizer build"
  else
    echo "test: sanitizer build failed"; failed=1
  fi
  unset ASAN_OPTIONS UBSAN_OPTIONS

  if [ -d fuzz ]; then
    if bash scripts/fuzz.sh "${speed_args[@]}"; then passed_total=$((passed_total + 1)); else
      echo "test: fuzzing found a failure"; failed=1; failed_total=$((failed_total + 1))
    fi
  fi

  # The Windows host: cross-built and tested under Wine, counted as one suite.
  if bash scripts/windows.sh; then passed_total=$((passed_total + 1)); else
    echo "test: Windows suite failed"; failed=1; failed_total=$((failed_total + 1))
  fi
fi

echo "all suites: ${passed_total} passed, ${failed_total} failed"
exit "$failed"
