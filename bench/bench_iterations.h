#pragma once

// Lets bench/instructions.sh run a benchmark for an exact number of
// iterations: with TAVELO_BENCH_ITERATIONS set, a benchmark registered with
// ->Apply(benchIterations) runs that many iterations once instead of for a
// minimum time (such a benchmark sets no MinTime of its own).
#include <benchmark/benchmark.h>

#include <cstdlib>

inline void benchIterations(benchmark::internal::Benchmark* benchmark) {
  const char* text = std::getenv("TAVELO_BENCH_ITERATIONS");
  if (!text) return;
  const long iterations = std::strtol(text, nullptr, 10);
  if (iterations > 0) benchmark->Iterations(iterations);
}

// Under callgrind started with --instr-atstart=no (bench/instructions.sh -s),
// only the code run while a CountedScope lives is instrumented, so that a
// long set-up runs at near full speed. Outside valgrind it does nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
class CountedScope {
 public:
  CountedScope() { CALLGRIND_START_INSTRUMENTATION; }
  ~CountedScope() { CALLGRIND_STOP_INSTRUMENTATION; }
  CountedScope(const CountedScope&) = delete;
  CountedScope& operator=(const CountedScope&) = delete;
};
#else
class CountedScope {};
#endif
