#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build, and the fuzz targets.
# Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh || exit 1

jobs=$(nproc)
failed=0
passed_total=0
failed_total=0

run_ctest() {  # build-dir label
  local log="$1/ctest.log"
  (cd "$1" && ctest --output-on-failure --timeout 600 -j "$jobs") 2>&1 | tee "$log"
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

if build build/test; then run_ctest build/test "main build"; else echo "test: main build failed"; failed=1; fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if build build/asan -DTAVELO_SANITIZE=ON -DTAVELO_BUILD_BENCH=OFF; then
  run_ctest build/asan "sanitizer build"
else
  echo "test: sanitizer build failed"; failed=1
fi
unset ASAN_OPTIONS UBSAN_OPTIONS

if [ -d fuzz ]; then
  if bash scripts/fuzz.sh; then passed_total=$((passed_total + 1)); else
    echo "test: fuzzing found a failure"; failed=1; failed_total=$((failed_total + 1))
  fi
fi

# The Windows host: cross-built and tested under Wine, counted as one suite.
if bash scripts/windows.sh; then passed_total=$((passed_total + 1)); else
  echo "test: Windows suite failed"; failed=1; failed_total=$((failed_total + 1))
fi

echo "all suites: ${passed_total} passed, ${failed_total} failed"
exit "$failed"
