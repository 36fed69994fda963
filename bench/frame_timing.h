// Frames timed by Google Benchmark, with the allocations they make.
#pragma once
#include <benchmark/benchmark.h>

namespace bench {

// Allocations the process has made so far (alloc_count.cpp counts every operator new).
long Allocations();

// Runs `frame` once per benchmark iteration and stores the allocations it made per
// frame as the counter "allocations_per_frame".
template <class F>
void TimeFrames(benchmark::State& state, F&& frame) {
  const long before = Allocations();
  long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(frames ? frames : 1);
}

}  // namespace bench
