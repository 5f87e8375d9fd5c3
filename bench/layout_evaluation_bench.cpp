// The per-frame work of a render for a source with 1, 10 and 100 targets, each paired with
// its floor in one run (paired_ratio.h), in a scratch folder in memory (/dev/shm where it
// exists, so the ratios are not the filesystem's):
//   ObjectFileWriteVsFloor  the module's builder given the frame's bolts (emission, the bytes
//                           and the file) against writing the same bytes the same safe way
//                           (ReplaceFile: temporary file, then rename); goal 2.
//   RenderVsFloor           RenderFrames over frames 1 to 8 (the module's evaluations, the
//                           host's read-backs, census and output files, the run's flush)
//                           against generating the same bolts and one raw write of the same
//                           bytes per frame; goal 1.3.
//   RenderVsSafeWriteAndRead  the same render against the same bolts, the module's one safe
//                           write of each frame's bytes and one read of them, the work a
//                           frame cannot do without while the host loads what the module
//                           wrote; goal 1.2.
//   FileCallsVsFloor        the same bolts generated, then only the file work a render keeps
//                           for safety, on the frame's bytes: the module's safe replacement
//                           of its file, the host's read-back through one handle and its
//                           placement under the output name; against the same floor. No goal:
//                           it is what RenderVsFloor cannot go below while that work stays.
//   RenderManyCarriers      one frame of 500 and 5000 carrying objects with 5 items each (25000
//                           for 5000): well under a second.
//   PerFile5000VsFloor1000Carriers  a file of a frame of 5000 carriers against one of 1000;
//                           goal 1.6.
//   HostItemStep            one step of the host's item enumeration; goal 2 ns.
//   FullFileVsBuildingEveryBolt  a frame whose file fills up against building every bolt
//                           struck, as the module did before it skipped what cannot be
//                           written: below 1.
// Evaluate, GenerateBolts and DirectWrite give the pieces on their own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bolt_emission.h"
#include "bolt_generator.h"
#include "file_io.h"
#include "file_status.h"
#include "layout_host.h"
#include "layout_session.h"
#include "lwob_builder.h"
#include "module_state.h"
#include "paired_ratio.h"
#include "place_file.h"
#include "render_plan.h"
#include "scene_parser.h"
#include "scene_render.h"
#include "scratch_folder.h"
#include "working_directory.h"

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_lw.p"
#endif

namespace {

constexpr int kFrame = 5;
constexpr int kRenderFrames = 8;
constexpr std::int32_t kBoltSeed = 13;
constexpr std::int32_t kBranchSeed = 7;
constexpr double kWriteGoal = 2.0;
constexpr double kRenderGoal = 1.3;
constexpr double kHonestRenderGoal = 1.2;
// Every RenderFrames call is a run of its own; none meets a file older than itself.
constexpr std::int64_t kAnyTime = 0;

// Where the target sits: on a ring below the source, so every bolt is about 14 units long.
tq::Vector3 TargetPosition(int i, int n) {
  const double a = 6.283185307179586 * double(i) / double(n);
  return {10.0 * std::cos(a), -10.0, 10.0 * std::sin(a)};
}

std::string SceneFor(int n, const char* segLen = "0.5") {
  std::string s =
      "ThunderquillScene 1\nObject Source\n  Plugin ObjReplacementHandler Thunderquill\n";
  for (int i = 0; i < n; ++i)
    s += "  Target @T" + std::to_string(i) + "\n    SegLen " + segLen +
         "\n    Branches 2\n    BoltSeed " + std::to_string(kBoltSeed) + "\n    BranchSeed " +
         std::to_string(kBranchSeed) + "\n";
  s += "  EndPlugin\n";
  for (int i = 0; i < n; ++i) {
    const tq::Vector3 p = TargetPosition(i, n);
    char key[128];
    std::snprintf(key, sizeof key, "  Key 0 %.17g %.17g %.17g\n", p.x, p.y, p.z);
    s += "Object T" + std::to_string(i) + "\n" + key;
  }
  return s;
}

// A session of the module on the n-target scene, evaluated once to get its object file.
struct Evaluation {
  explicit Evaluation(int n, const char* segLen = "0.5") : folder(tqbench::ScratchFolder()) {
    std::string error;
    if (!folder.ok() || !tqhost::ParseScene(SceneFor(n, segLen), "bench.scene", scene, error))
      return;
    session =
        tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
    if (!session) return;
    source = scene.findByName("Source")->id;
    const auto file = session->evaluate(source, kFrame);
    if (file) tq::ReadWholeFile(*file, bytes, 64u << 20);
  }
  tqhost::ScopedWorkingDirectory folder;
  tqhost::Scene scene;
  std::unique_ptr<tqhost::LayoutSession> session;
  LWItemID source = 0;
  std::string bytes;
};

// The bolts the evaluation builds: the source sits at the origin without rotation, so each
// bolt runs from (0, 0, 0) to the target's position, with the target's seeds times the frame.
std::vector<tq::BoltPtr> GenerateAll(tq::GeneratorContext& ctx, int n, int frame = kFrame,
                                     double segLen = 0.5) {
  std::vector<tq::BoltPtr> bolts;
  tq::BoltParameters p;
  p.SegLen = segLen;
  p.Branches = 2;
  p.BoltSeed = kBoltSeed * frame;
  p.BranchSeed = kBranchSeed * frame;
  for (int i = 0; i < n; ++i) {
    // The module visits targets in list order, the reverse of the block's.
    p.controlPoints.clear();
    p.controlPoints.append({0.0, 0.0, 0.0});
    p.controlPoints.append(TargetPosition(n - 1 - i, n));
    bolts.push_back(tq::GenerateBolt(ctx, p));
  }
  return bolts;
}

bool DirectWrite(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return (std::fclose(f) == 0) && ok;
}

void Report(benchmark::State& state, const std::string& bytes) {
  state.counters["bytes"] = double(bytes.size());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

void BM_Evaluate(benchmark::State& state) {
  Evaluation e(int(state.range(0)));
  if (!e.session || e.bytes.empty()) {
    state.SkipWithError("the module could not be run");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(e.session->evaluate(e.source, kFrame));
  Report(state, e.bytes);
}

void BM_GenerateBolts(benchmark::State& state) {
  tq::GeneratorContext ctx;
  for (auto _ : state) benchmark::DoNotOptimize(GenerateAll(ctx, int(state.range(0))));
}

void BM_DirectWrite(benchmark::State& state) {
  Evaluation e(int(state.range(0)));
  const std::string path = tqbench::ScratchFolder() + "/direct.lwo";
  for (auto _ : state) benchmark::DoNotOptimize(DirectWrite(path, e.bytes));
  Report(state, e.bytes);
}

// The module's builder given the same bolts: emission, the bytes and the file. Like the
// module, it works in the room the previous frame's builder left.
bool BuilderWrite(const std::string& path, const std::vector<tq::BoltPtr>& bolts,
                  tq::LwobBuffers* reuse) {
  tq::LwobBuilder builder(path, reuse);
  builder.Begin();
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  builder.AddPoints(1, origin);
  builder.End();
  for (const tq::BoltPtr& b : bolts)
    if (b) tq::EmitBolt(nullptr, false, builder, *b);
  return builder.Finish();
}

void BM_ObjectFileWriteVsFloor(benchmark::State& state) {
  const int n = int(state.range(0));
  Evaluation e(n);
  tq::GeneratorContext ctx;
  const std::vector<tq::BoltPtr> bolts = GenerateAll(ctx, n);
  const std::string built = tqbench::ScratchFolder() + "/builder.lwo";
  const std::string floor = tqbench::ScratchFolder() + "/floor.lwo";
  std::string check;
  tq::LwobBuffers buffers;
  if (!BuilderWrite(built, bolts, &buffers) || !tq::ReadWholeFile(built, check, 64u << 20) ||
      check != e.bytes) {
    state.SkipWithError("the builder does not write the evaluation's bytes");
    return;
  }
  tqbench::RunPaired(
      state, kWriteGoal, [&] { benchmark::DoNotOptimize(BuilderWrite(built, bolts, &buffers)); },
      [&] { benchmark::DoNotOptimize(tq::ReplaceFile(floor, e.bytes, tq::FileMode::Binary)); });
  Report(state, e.bytes);
}

// The frame files a render of frames 1 to kRenderFrames left in out, in frame order.
bool ReadRenderedFrames(const std::string& out, std::vector<std::string>& written) {
  for (int f = 1; f <= kRenderFrames; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "/Source.%04d.lwo", f);
    if (!tq::ReadWholeFile(out + name, written[std::size_t(f - 1)], 64u << 20)) return false;
  }
  return true;
}

void BM_RenderVsFloor(benchmark::State& state) {
  const int n = int(state.range(0));
  Evaluation e(n);
  const std::string out = tqbench::ScratchFolder() + "/render";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!e.session || e.bytes.empty() || ec) {
    state.SkipWithError("the module could not be run");
    return;
  }
  // A run of frames, so what a run does once (its flush) weighs as it does in a real one.
  const tqhost::RenderPlan plan = tqhost::PlanRender(*e.session, {1, kRenderFrames, 1});
  if (tqhost::RenderFrames(*e.session, plan, out, kAnyTime, nullptr).files != kRenderFrames) {
    state.SkipWithError("the render wrote no file");
    return;
  }
  std::vector<std::string> written(kRenderFrames);
  if (!ReadRenderedFrames(out, written)) {
    state.SkipWithError("the render's files cannot be read");
    return;
  }
  tq::GeneratorContext ctx;
  const std::string path = tqbench::ScratchFolder() + "/direct.lwo";
  tqbench::RunPaired(
      state, kRenderGoal,
      [&] {
        benchmark::DoNotOptimize(tqhost::RenderFrames(*e.session, plan, out, kAnyTime, nullptr));
      },
      [&] {
        for (int f = 1; f <= kRenderFrames; ++f) {
          benchmark::DoNotOptimize(GenerateAll(ctx, n, f));
          benchmark::DoNotOptimize(DirectWrite(path, written[std::size_t(f - 1)]));
        }
      });
  Report(state, e.bytes);
}

// One plain read of a file of known size, as the host loads a frame's file.
bool DirectRead(const std::string& path, std::string& into) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool ok = std::fread(into.data(), 1, into.size(), f) == into.size();
  return (std::fclose(f) == 0) && ok;
}

// The render's honest floor: what a frame cannot do without, given that the module writes its
// file safely and the host loads it: generating the bolts, the module's one safe write of the
// frame's bytes (ReplaceFile, not flushed) and one read of them.
void BM_RenderVsSafeWriteAndRead(benchmark::State& state) {
  const int n = int(state.range(0));
  Evaluation e(n);
  const std::string out = tqbench::ScratchFolder() + "/render";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!e.session || e.bytes.empty() || ec) {
    state.SkipWithError("the module could not be run");
    return;
  }
  const tqhost::RenderPlan plan = tqhost::PlanRender(*e.session, {1, kRenderFrames, 1});
  std::vector<std::string> written(kRenderFrames);
  if (tqhost::RenderFrames(*e.session, plan, out, kAnyTime, nullptr).files != kRenderFrames ||
      !ReadRenderedFrames(out, written)) {
    state.SkipWithError("the render's files cannot be read");
    return;
  }
  tq::GeneratorContext ctx;
  const std::string path = tqbench::ScratchFolder() + "/safe.lwo";
  std::string read;
  tqbench::RunPaired(
      state, kHonestRenderGoal,
      [&] {
        benchmark::DoNotOptimize(tqhost::RenderFrames(*e.session, plan, out, kAnyTime, nullptr));
      },
      [&] {
        for (int f = 1; f <= kRenderFrames; ++f) {
          const std::string& bytes = written[std::size_t(f - 1)];
          benchmark::DoNotOptimize(GenerateAll(ctx, n, f));
          benchmark::DoNotOptimize(
              tq::ReplaceFile(path, bytes, tq::FileMode::Binary, tq::Flush::NotNow));
          read.resize(bytes.size());
          benchmark::DoNotOptimize(DirectRead(path, read));
        }
      });
  Report(state, e.bytes);
}

void BM_FileCallsVsFloor(benchmark::State& state) {
  const int n = int(state.range(0));
  Evaluation e(n);
  if (!e.session || e.bytes.empty()) {
    state.SkipWithError("the module could not be run");
    return;
  }
  tq::GeneratorContext ctx;
  const std::string work = tqbench::ScratchFolder() + "/work.lwo";
  const std::string out = tqbench::ScratchFolder() + "/placed.lwo";
  const std::string path = tqbench::ScratchFolder() + "/direct.lwo";
  std::string bytes, why;
  if (!tq::ReplaceFile(work, e.bytes, tq::FileMode::Binary, tq::Flush::NotNow) ||
      !tqhost::ReadFileWithStatus(work, bytes, tqhost::kMaxObjectFileBytes, why) ||
      bytes != e.bytes || tqhost::PlaceFile(work, out, bytes, why) == tqhost::Placement::Failed) {
    state.SkipWithError(("the file work cannot be done here: " + why).c_str());
    return;
  }
  tqbench::RunPaired(
      state, 0.0,
      [&] {
        for (int f = 1; f <= kRenderFrames; ++f) {
          benchmark::DoNotOptimize(GenerateAll(ctx, n, f));
          tq::ReplaceFile(work, e.bytes, tq::FileMode::Binary, tq::Flush::NotNow);
          benchmark::DoNotOptimize(
              tqhost::ReadFileWithStatus(work, bytes, tqhost::kMaxObjectFileBytes, why));
          // As the render does: moved out, but for the last frame's.
          const auto source = f < kRenderFrames ? tqhost::Source::Move : tqhost::Source::Keep;
          benchmark::DoNotOptimize(tqhost::PlaceFile(work, out, bytes, why, source));
        }
      },
      [&] {
        for (int f = 1; f <= kRenderFrames; ++f) {
          benchmark::DoNotOptimize(GenerateAll(ctx, n, f));
          benchmark::DoNotOptimize(DirectWrite(path, e.bytes));
        }
      });
  Report(state, e.bytes);
}

// One frame of a scene of many carrying objects, each striking one of its own targets: the
// host finds every carrier and item by its identifier, so the frame grows with the scene,
// not with its square.
std::string ManyCarriersScene(int carriers, int itemsPerCarrier) {
  std::string s = "ThunderquillScene 1\n";
  for (int c = 0; c < carriers; ++c) {
    s += "Object C" + std::to_string(c) + "\n  Key 0 " + std::to_string(c) +
         " 0 0\n  Plugin ObjReplacementHandler Thunderquill\n  Target @N" + std::to_string(c) +
         "_0\n    SegLen 5\n  EndPlugin\n";
    for (int i = 0; i + 1 < itemsPerCarrier; ++i)
      s += "Object N" + std::to_string(c) + "_" + std::to_string(i) + "\n  Key 0 " +
           std::to_string(c) + " -10 0\n";
  }
  return s;
}

void BM_RenderManyCarriers(benchmark::State& state) {
  const int carriers = int(state.range(0));
  tqhost::ScopedWorkingDirectory folder(tqbench::ScratchFolder());
  tqhost::Scene scene;
  std::string error;
  if (!folder.ok() ||
      !tqhost::ParseScene(ManyCarriersScene(carriers, 5), "many.scene", scene, error)) {
    state.SkipWithError(("the scene could not be read: " + error).c_str());
    return;
  }
  auto session =
      tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
  const std::string out = tqbench::ScratchFolder() + "/many";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!session || ec) {
    state.SkipWithError("the module could not be run");
    return;
  }
  const tqhost::RenderPlan plan = tqhost::PlanRender(*session, {kFrame, kFrame, 1});
  std::size_t files = 0;
  for (auto _ : state) files = tqhost::RenderFrames(*session, plan, out, kAnyTime, nullptr).files;
  if (files != std::size_t(carriers)) state.SkipWithError("the render missed carriers");
  state.counters["items"] = double(scene.itemCount());
}

BENCHMARK(BM_RenderManyCarriers)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A started session on a scene of many carriers, rendering its one frame into a folder.
struct ManyCarriers {
  explicit ManyCarriers(int carriers)
      : out(tqbench::ScratchFolder() + "/many" + std::to_string(carriers)) {
    std::string error;
    if (!tqhost::ParseScene(ManyCarriersScene(carriers, 5), "many.scene", scene, error)) return;
    session =
        tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) session.reset();
    if (session) plan = tqhost::PlanRender(*session, {kFrame, kFrame, 1});
  }
  std::size_t render() {
    return tqhost::RenderFrames(*session, plan, out, kAnyTime, nullptr).files;
  }

  const std::string out;
  tqhost::Scene scene;
  std::unique_ptr<tqhost::LayoutSession> session;
  tqhost::RenderPlan plan;
};

// The cost of one file of a frame of 5000 carriers against one of 1000 (five frames of 1000
// are the floor, so both sides write 5000 files): the module walks every item of the scene on
// every evaluation, so a file grows with the scene by that walk alone; goal 1.6.
void BM_PerFile5000VsFloor1000Carriers(benchmark::State& state) {
  tqhost::ScopedWorkingDirectory folder(tqbench::ScratchFolder());
  ManyCarriers many(5000), few(1000);
  if (!folder.ok() || !many.session || !few.session) {
    state.SkipWithError("the module could not be run");
    return;
  }
  std::size_t files = 0;
  tqbench::RunPaired(
      state, 1.6, [&] { files = many.render(); },
      [&] {
        for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(few.render());
      });
  if (files != 5000) state.SkipWithError("the render missed carriers");
}
BENCHMARK(BM_PerFile5000VsFloor1000Carriers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);

// One step of the host's item enumeration as the module takes it (the "next" entry of the
// item info service, through its function pointer), over the 25000 items of the scene of 5000
// carriers; counter "ns_per_item" against its goal of 2 ns.
void BM_HostItemStep(benchmark::State& state) {
  tqhost::Scene scene;
  std::string error;
  if (!tqhost::ParseScene(ManyCarriersScene(5000, 5), "many.scene", scene, error)) {
    state.SkipWithError("the scene could not be read");
    return;
  }
  tqhost::LayoutHost host(scene);
  const tqhost::ActiveHost active(host);
  const auto* info =
      static_cast<const LWItemInfo*>(tqhost::LayoutHost::Global()(LW_ITEM_INFO_NAME, 0));
  std::int64_t items = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (LWItemID id = info->first(LW_ITEM_OBJECT, LW_NULL_ITEM); id != LW_NULL_ITEM;
         id = info->next(id))
      ++items;
    benchmark::DoNotOptimize(items);
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  state.SetItemsProcessed(items);
  state.counters["ns_per_item"] = items > 0 ? spent.count() / double(items) : 0.0;
  state.counters["goal"] = 2.0;
}
BENCHMARK(BM_HostItemStep)->Unit(benchmark::kMicrosecond);
// A frame whose object file fills up: 100 targets of bolts of about 10000 nodes, of which
// about six fit. The module builds only the bolts it can write and the last one (every seed
// here resets the random sources); before, it built all 100, which is what the measured
// frame is set against: a ratio below 1 is what not building them saves.
void BM_FullFileVsBuildingEveryBolt(benchmark::State& state) {
  constexpr int kTargets = 100;
  Evaluation e(kTargets, "0.0025");
  const std::string out = tqbench::ScratchFolder() + "/full";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!e.session || e.bytes.empty() || ec) {
    state.SkipWithError("the module could not be run");
    return;
  }
  const tqhost::RenderPlan plan = tqhost::PlanRender(*e.session, {kFrame, kFrame, 1});
  tq::GeneratorContext ctx;
  tqbench::RunPaired(
      state, 1.0,
      [&] {
        benchmark::DoNotOptimize(tqhost::RenderFrames(*e.session, plan, out, kAnyTime, nullptr));
      },
      [&] { benchmark::DoNotOptimize(GenerateAll(ctx, kTargets, kFrame, 0.0025)); });
  Report(state, e.bytes);
}

BENCHMARK(BM_Evaluate)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateBolts)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectWrite)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObjectFileWriteVsFloor)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_FullFileVsBuildingEveryBolt)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_FileCallsVsFloor)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);

BENCHMARK(BM_RenderVsFloor)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_RenderVsSafeWriteAndRead)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);

}  // namespace
