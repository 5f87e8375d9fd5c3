// EmitBolt into a sink that only counts, in nodes per second, for the generator benchmarks'
// branched bolts of about 1k, 16k and 64k nodes.
#include <benchmark/benchmark.h>

#include "bench_bolts.h"
#include "bolt_emission.h"
#include "bolt_generator.h"

namespace tqbench {
namespace {

// Leaves out all storage and file work, so the time measured is EmitBolt's own. The counts are
// never reset: they add up over all iterations, hence 64 bits.
class CountingSink : public tq::GeometrySink {
 public:
  std::int64_t points = 0;
  std::int64_t vertices = 0;

  void Begin() override {}
  void End() override {}
  void ExpectPoints(std::int32_t) override {}
  void AddPoints(std::int32_t count, const float* xyz) override {
    points += count;
    // The coordinates are read by nobody, so without this the compiler could drop work that
    // produces them.
    benchmark::DoNotOptimize(xyz);
  }
  std::int32_t SurfaceIndex(const char*, bool& isNew) override {
    // Every surface is reported as already known, under the same index 1.
    isNew = false;
    return 1;
  }
  void AddPolygon(std::int32_t vertexCount, std::int32_t, std::int32_t,
                  const std::uint16_t* v) override {
    vertices += vertexCount;
    benchmark::DoNotOptimize(v);
  }
  void AddSurfaceData(const char*, std::int32_t, const unsigned char*) override {}
};

void BM_EmitBolt(benchmark::State& state, BenchBolt shape, bool curve) {
  tq::GeneratorContext ctx;
  // Built once, before the timed loop, so generation costs nothing in the result.
  const tq::BoltPtr bolt = tq::GenerateBolt(ctx, BenchParameters(shape));
  if (!bolt) {
    state.SkipWithError("bolt over the node limit");
    return;
  }
  const int nodes = tq::CountNodes(*bolt);
  CountingSink sink;
  for (auto _ : state) benchmark::DoNotOptimize(tq::EmitBolt(nullptr, curve, sink, *bolt));
  benchmark::DoNotOptimize(sink.vertices);
  // Items are nodes, not sink calls: 1000 iterations over the 983 nodes of kBranched1k make 983000
  // items.
  state.SetItemsProcessed(std::int64_t(state.iterations()) * nodes);
  state.counters["nodes"] = nodes;
}

BENCHMARK_CAPTURE(BM_EmitBolt, lines_1k, kBranched1k, false);
BENCHMARK_CAPTURE(BM_EmitBolt, lines_16k, kBranched16k, false);
BENCHMARK_CAPTURE(BM_EmitBolt, lines_64k, kBranched64k, false);
BENCHMARK_CAPTURE(BM_EmitBolt, curves_64k, kBranched64k, true);

}  // namespace
}  // namespace tqbench
