#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz and runs each one for FUZZ_SECONDS
# (default 60) from its seed corpus in fuzz/corpus/<target>/, with the keys of
# fuzz/<target>.dict when there is one. Exits non-zero on any crash, leak or
# sanitizer report; the input that caused it is kept in build/fuzz/artifacts/.
# Arguments are handed to cmake at configure time.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

seconds="${FUZZ_SECONDS:-60}"
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVELO_FUZZ=ON -DTAVELO_WERROR=ON "$@" >/dev/null || { echo "fuzz: configure failed"; exit 1; }
cmake --build "$build" -j "$(nproc)" || { echo "fuzz: build failed"; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

shopt -s nullglob
targets=("$build"/fuzz/*_fuzz)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets were built"
  exit 1
fi

# The targets run side by side, one process each: every one is a single
# thread, so on a machine with a core per target this takes FUZZ_SECONDS in all.
names=()
pids=()
for binary in "${targets[@]}"; do
  name=$(basename "$binary" _fuzz)
  work="$build/corpus/$name"      # grows as the fuzzer finds new inputs; the seeds stay untouched
  artifacts="$build/artifacts/$name/"
  log="$build/$name.log"
  mkdir -p "$work" "$artifacts"
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1)
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")

  echo "fuzz: $name for ${seconds}s"
  "$binary" "${args[@]}" "$work" "${seeds[@]}" >"$log" 2>&1 &
  names+=("$name")
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  log="$build/$name.log"
  if wait "${pids[$i]}"; then
    echo "fuzz: $name passed ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: $name FAILED, see $log and $build/artifacts/$name/"
    tail -n 40 "$log"
    failed=1
  fi
done
exit "$failed"
