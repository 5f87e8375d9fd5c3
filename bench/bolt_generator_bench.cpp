// GenerateBolt against its floor (flat_bolt_floor.h), in nodes per second, for bolts of about 1k,
// 16k and 64k nodes. Counters:
//   nodes            nodes of one bolt
//   per_node         time per node (seconds)
//   record_bytes     nodes * sizeof(BoltNode)
//   arena_ratio      the bolt's own memory (NodeArena::bytesReserved) / record_bytes
//   heap_peak_ratio  most heap held while a fresh context builds the bolt, over what was held
//                    before / record_bytes
//   ratio, goal      (GenerateVsFloor) GenerateBolt time / floor time, measured in turn
//                    (paired_ratio.h), and the most it should be
//   growth_ratio     (PerNodeGrowth) per-node time at 64k / per-node time at 1k, alternately
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <vector>

#include "bench_bolts.h"
#include "bolt_generator.h"
#include "flat_bolt_floor.h"
#include "heap_meter.h"
#include "paired_ratio.h"

namespace tqbench {
namespace {

using Clock = std::chrono::steady_clock;

// GenerateBolt at 64k nodes against the floor, chain and branched.
constexpr double kGenerateGoal = 1.1;

void SetNodeCounters(benchmark::State& state, int nodes) {
  state.SetItemsProcessed(std::int64_t(state.iterations()) * nodes);
  state.counters["nodes"] = nodes;
  state.counters["per_node"] = benchmark::Counter(
      double(nodes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void CollectPositions(const tq::Bolt& bolt, std::vector<tq::Vector3>& out) {
  for (const tq::BoltNode* n = bolt.head; n; n = n->next) out.push_back(n->position);
  for (const tq::BoltNode* n = bolt.head; n; n = n->next)
    if (n->branch) CollectPositions(*n->branch, out);
}

// The floor must compute exactly the generator's bolt, or the comparison means nothing.
bool FloorMatches(const BenchBolt& shape) {
  const tq::BoltParameters p = BenchParameters(shape);
  tq::GeneratorContext a;
  tq::GeneratorContext b;
  const tq::BoltPtr bolt = tq::GenerateBolt(a, p);
  std::vector<tq::Vector3> flat;
  BuildFlatBolt(b, p, flat);
  if (!bolt) return false;
  std::vector<tq::Vector3> linked;
  CollectPositions(*bolt, linked);
  auto less = [](const tq::Vector3& l, const tq::Vector3& r) {
    return std::tie(l.x, l.y, l.z) < std::tie(r.x, r.y, r.z);
  };
  std::sort(linked.begin(), linked.end(), less);
  std::sort(flat.begin(), flat.end(), less);
  if (linked.size() != flat.size()) return false;
  for (std::size_t i = 0; i < flat.size(); ++i)
    if (linked[i].x != flat[i].x || linked[i].y != flat[i].y || linked[i].z != flat[i].z)
      return false;
  return a.shapeRandom.state() == b.shapeRandom.state() &&
         a.branchRandom.state() == b.branchRandom.state();
}

void BM_GenerateBolt(benchmark::State& state, BenchBolt shape) {
  const tq::BoltParameters p = BenchParameters(shape);
  tq::GeneratorContext ctx;
  int nodes = 0;
  for (auto _ : state) {
    tq::BoltPtr bolt = tq::GenerateBolt(ctx, p);
    if (!bolt) {
      state.SkipWithError("bolt over the node limit");
      return;
    }
    nodes = bolt->arena->nodeCount();
    benchmark::DoNotOptimize(bolt->tail);
  }
  SetNodeCounters(state, nodes);

  // Memory of a bolt built from nothing: a fresh context has no spare blocks to reuse.
  const double recordBytes = double(nodes) * double(sizeof(tq::BoltNode));
  tq::GeneratorContext fresh;
  const std::size_t before = HeapLiveBytes();
  HeapResetPeak();
  tq::BoltPtr bolt = tq::GenerateBolt(fresh, p);
  const std::size_t peak = HeapPeakBytes() - before;
  state.counters["record_bytes"] = recordBytes;
  state.counters["arena_ratio"] = double(bolt->arena->bytesReserved()) / recordBytes;
  state.counters["heap_peak_ratio"] = double(peak) / recordBytes;
}

// Every bolt from a fresh context, as the first bolt a module builds: fresh pages each time.
void BM_GenerateBoltCold(benchmark::State& state, BenchBolt shape) {
  const tq::BoltParameters p = BenchParameters(shape);
  int nodes = 0;
  for (auto _ : state) {
    tq::GeneratorContext ctx;
    tq::BoltPtr bolt = tq::GenerateBolt(ctx, p);
    nodes = bolt ? bolt->arena->nodeCount() : 0;
    benchmark::DoNotOptimize(bolt.get());
  }
  SetNodeCounters(state, nodes);
}

void BM_FlatFloor(benchmark::State& state, BenchBolt shape) {
  if (!FloorMatches(shape)) {
    state.SkipWithError("the floor does not reproduce the generator's bolt");
    return;
  }
  const tq::BoltParameters p = BenchParameters(shape);
  tq::GeneratorContext ctx;
  std::vector<tq::Vector3> flat;
  int nodes = 0;
  for (auto _ : state) {
    nodes = BuildFlatBolt(ctx, p, flat);
    benchmark::DoNotOptimize(flat.data());
    benchmark::ClobberMemory();
  }
  SetNodeCounters(state, nodes);
}

// GenerateBolt (and freeing the bolt) against the floor, in turn.
void BM_GenerateVsFloor(benchmark::State& state, BenchBolt shape) {
  if (!FloorMatches(shape)) {
    state.SkipWithError("the floor does not reproduce the generator's bolt");
    return;
  }
  const tq::BoltParameters p = BenchParameters(shape);
  tq::GeneratorContext ctx;
  std::vector<tq::Vector3> flat;
  RunPaired(
      state, kGenerateGoal,
      [&] {
        tq::BoltPtr bolt = tq::GenerateBolt(ctx, p);
        benchmark::DoNotOptimize(bolt.get());
      },
      [&] {
        BuildFlatBolt(ctx, p, flat);
        benchmark::DoNotOptimize(flat.data());
        benchmark::ClobberMemory();
      });
}

void BM_PerNodeGrowth(benchmark::State& state, BenchBolt small, BenchBolt large) {
  const tq::BoltParameters ps = BenchParameters(small);
  const tq::BoltParameters pl = BenchParameters(large);
  tq::GeneratorContext ctx;
  Clock::duration smallTime{};
  Clock::duration largeTime{};
  int smallNodes = 0;
  int largeNodes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 64; ++i) {
      tq::BoltPtr bolt = tq::GenerateBolt(ctx, ps);
      smallNodes = bolt->arena->nodeCount();
    }
    const auto t1 = Clock::now();
    {
      tq::BoltPtr bolt = tq::GenerateBolt(ctx, pl);
      largeNodes = bolt->arena->nodeCount();
    }
    const auto t2 = Clock::now();
    smallTime += t1 - t0;
    largeTime += t2 - t1;
  }
  const double smallPerNode = double(smallTime.count()) / (64.0 * smallNodes);
  const double largePerNode = double(largeTime.count()) / double(largeNodes);
  state.counters["growth_ratio"] = largePerNode / smallPerNode;
}

BENCHMARK_CAPTURE(BM_GenerateBolt, chain_1k, kChain1k);
BENCHMARK_CAPTURE(BM_GenerateBolt, chain_16k, kChain16k);
BENCHMARK_CAPTURE(BM_GenerateBolt, chain_64k, kChain64k);
BENCHMARK_CAPTURE(BM_GenerateBolt, branched_1k, kBranched1k);
BENCHMARK_CAPTURE(BM_GenerateBolt, branched_16k, kBranched16k);
BENCHMARK_CAPTURE(BM_GenerateBolt, branched_64k, kBranched64k);

BENCHMARK_CAPTURE(BM_GenerateBoltCold, chain_64k, kChain64k);

BENCHMARK_CAPTURE(BM_FlatFloor, chain_1k, kChain1k);
BENCHMARK_CAPTURE(BM_FlatFloor, chain_16k, kChain16k);
BENCHMARK_CAPTURE(BM_FlatFloor, chain_64k, kChain64k);
BENCHMARK_CAPTURE(BM_FlatFloor, branched_1k, kBranched1k);
BENCHMARK_CAPTURE(BM_FlatFloor, branched_16k, kBranched16k);
BENCHMARK_CAPTURE(BM_FlatFloor, branched_64k, kBranched64k);

BENCHMARK_CAPTURE(BM_GenerateVsFloor, chain_64k, kChain64k)
    ->Repetitions(kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GenerateVsFloor, branched_64k, kBranched64k)
    ->Repetitions(kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PerNodeGrowth, chain_1k_to_64k, kChain1k, kChain64k);
BENCHMARK_CAPTURE(BM_PerNodeGrowth, branched_1k_to_64k, kBranched1k, kBranched64k);

}  // namespace
}  // namespace tqbench
