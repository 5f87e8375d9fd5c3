// Writing a bolt of about 64k nodes as a .glb file against writing it as an LWOB file, the
// host's default, in turn into the same in-memory folder: "GlbVsLwob" gives their ratio.
// Both go through WriteObjectFile, so both replace the file safely in the same way; the
// difference is the glTF conversion and tinygltf's writing.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "bench_bolts.h"
#include "bolt_emission.h"
#include "bolt_generator.h"
#include "gltf_object.h"
#include "lwob_file.h"
#include "paired_ratio.h"
#include "scratch_folder.h"

namespace tqbench {
namespace {

// The glTF file may cost at most this much more than the object file.
constexpr double kGlbGoal = 1.5;

// The bolt's points and two-point polygons as an object file holds them, on the surface a
// bolt without a surface file wears.
class ObjectSink : public tq::GeometrySink {
 public:
  ObjectSink() {
    object.surfaceNames = {"Default"};
    object.surfaceChunks = {tqhost::MinimalSurfaceChunk("Default")};
  }

  tqhost::LwobObject object;

  void Begin() override {}
  void End() override {}
  void ExpectPoints(std::int32_t) override {}
  void AddPoints(std::int32_t count, const float* xyz) override {
    object.points.insert(object.points.end(), xyz, xyz + 3 * std::size_t(count));
  }
  std::int32_t SurfaceIndex(const char*, bool& isNew) override {
    isNew = false;
    return 1;
  }
  void AddPolygon(std::int32_t count, std::int32_t surface, std::int32_t,
                  const std::uint16_t* v) override {
    object.addPolygon(std::span<const std::uint16_t>(v, std::size_t(count)), surface);
  }
  void AddSurfaceData(const char*, std::int32_t, const unsigned char*) override {}
};

void BM_GlbVsLwob(benchmark::State& state, BenchBolt shape) {
  tq::GeneratorContext ctx;
  const tq::BoltPtr bolt = tq::GenerateBolt(ctx, BenchParameters(shape));
  ObjectSink sink;
  if (!bolt || ScratchFolder().empty() || !tq::EmitBolt(nullptr, false, sink, *bolt)) {
    state.SkipWithError("no bolt to write, or no folder to write in");
    return;
  }
  const std::string glb = ScratchFolder() + "/bolt.glb", lwo = ScratchFolder() + "/bolt.lwo";
  std::string error;
  if (!tqhost::WriteObjectFile(glb, sink.object, {}, error) ||
      !tqhost::WriteObjectFile(lwo, sink.object, {}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RunPaired(
      state, kGlbGoal,
      [&] { benchmark::DoNotOptimize(tqhost::WriteObjectFile(glb, sink.object, {}, error)); },
      [&] { benchmark::DoNotOptimize(tqhost::WriteObjectFile(lwo, sink.object, {}, error)); });
  state.counters["nodes"] = double(sink.object.pointCount());
}

BENCHMARK_CAPTURE(BM_GlbVsLwob, chain_64k, kChain64k)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GlbVsLwob, branched_64k, kBranched64k)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kPairedRepetitions)
    ->DisplayAggregatesOnly(true);

}  // namespace
}  // namespace tqbench
