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
