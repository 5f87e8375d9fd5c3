// A measured piece of work and its floor timed in turn within each iteration (the one that
// goes first alternates), so both see the same machine: on a busy machine only their ratio
// means something. Counters: "ratio" (measured time / floor time over the whole run) and
// "goal" (the ratio the measured code should stay at or below; none is shown for a goal of 0,
// a pairing that only tells where a limit lies).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace tqbench {

template <typename Measured, typename Floor>
void RunPaired(benchmark::State& state, double goal, Measured&& measured, Floor&& floor) {
  using Clock = std::chrono::steady_clock;
  Clock::duration measuredTime{};
  Clock::duration floorTime{};
  bool measuredFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool isMeasured = (turn == 0) == measuredFirst;
      const auto t0 = Clock::now();
      if (isMeasured) {
        measured();
      } else {
        floor();
      }
      (isMeasured ? measuredTime : floorTime) += Clock::now() - t0;
    }
    measuredFirst = !measuredFirst;
  }
  state.counters["ratio"] = double(measuredTime.count()) / double(floorTime.count());
  if (goal > 0) state.counters["goal"] = goal;
}

// Every paired benchmark runs this many times; the median is the figure to read.
inline constexpr int kPairedRepetitions = 5;

}  // namespace tqbench
