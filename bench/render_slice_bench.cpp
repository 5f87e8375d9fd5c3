// What render adds around the frame loop, each paired with the plain render it rides on
// (paired_ratio.h), for a source with 1, 10 and 100 targets over kFrames frames, in a scratch
// folder in memory (/dev/shm where it exists):
//   WarmUpVsRender    the warm-up before a --frames slice (the frames evaluated without
//                     reading back or copying their files) against rendering the same frames;
//                     goal 1: a slice never costs more than rendering from the first frame.
//   LateSliceVsCold   the last 10 frames of a 2000-frame scene with positive seeds and surfaces,
//                     after the slice's warm-up, against the same frames started cold;
//                     goal 1.5 (nothing before the slice is evaluated).
//   LateSliceSeedsZeroVsFullWarmUp  the same with seeds of 0 against the full warm-up (every
//                     frame before the slice, as before); goal 1 ("warmed" counts the frames
//                     the slice's warm-up evaluated).
//   ReportVsRender    a render with --report (every frame's strikes found in its object file,
//                     the scene's warnings, the JSON written) against the same render without;
//                     goal 1.05.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "block_checks.h"
#include "file_io.h"
#include "layout_session.h"
#include "paired_ratio.h"
#include "render_plan.h"
#include "saved_targets.h"
#include "scene_parser.h"
#include "scene_render.h"
#include "scratch_folder.h"
#include "slice_warm_up.h"
#include "strike_report.h"
#include "strike_report_file.h"
#include "working_directory.h"

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_lw.p"
#endif

namespace {

constexpr std::int32_t kFrames = 48;
constexpr double kWarmUpGoal = 1.0;
constexpr double kReportGoal = 1.05;

// n targets on a ring below a source that drifts, with a few lines the checks warn of.
std::string SceneFor(int n) {
  std::string s = "ThunderquillScene 1\nFirstFrame 1\nLastFrame " + std::to_string(kFrames) +
                  "\nObject Source\n  Key 1 0 0 0\n  Key " + std::to_string(kFrames) +
                  " 3 0 1\n  Plugin ObjReplacementHandler Thunderquill\n";
  for (int i = 0; i < n; ++i)
    s += "  Target @T" + std::to_string(i) +
         "\n    SegLen 0.5\n    Branches 2\n    Branchs 3\n    BoltSeed 13\n    BranchSeed 7\n";
  s += "End\n    Twist 0.4\n  EndPlugin\n";
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * double(i) / double(n);
    char key[128];
    std::snprintf(key, sizeof key, "  Key 0 %.17g -10 %.17g\n", 10.0 * std::cos(a),
                  10.0 * std::sin(a));
    s += "Object T" + std::to_string(i) + "\n" + key;
  }
  return s;
}

struct Render {
  explicit Render(int n) : folder(tqbench::ScratchFolder()) {
    std::string error;
    if (!folder.ok() || !tqhost::ParseScene(SceneFor(n), "bench.scene", scene, error)) return;
    session =
        tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) session.reset();
    if (session) plan = tqhost::PlanRender(*session, frames);
  }
  bool ready() const { return session != nullptr; }

  tqhost::ScopedWorkingDirectory folder;
  tqhost::Scene scene;
  std::unique_ptr<tqhost::LayoutSession> session;
  const std::string out = tqbench::ScratchFolder() + "/render";
  const tqhost::FrameRange frames{1, kFrames, 1};
  tqhost::RenderPlan plan;
};

// A plain render of every frame; 0 as the run's start takes every object file as fresh.
tqhost::RenderResult RenderAll(Render& r) {
  return tqhost::RenderFrames(*r.session, r.plan, r.out, 0, nullptr);
}

void BM_WarmUpVsRender(benchmark::State& state) {
  Render r(int(state.range(0)));
  if (!r.ready()) {
    state.SkipWithError("the module could not be run");
    return;
  }
  const std::vector<std::int32_t> all = tqhost::AllFramesBefore(1, 1, kFrames + 1);
  tqbench::RunPaired(
      state, kWarmUpGoal,
      [&] { benchmark::DoNotOptimize(tqhost::WarmUp(*r.session, r.plan.carriers, all)); },
      [&] { benchmark::DoNotOptimize(RenderAll(r)); });
}

void BM_ReportVsRender(benchmark::State& state) {
  Render r(int(state.range(0)));
  if (!r.ready()) {
    state.SkipWithError("the module could not be run");
    return;
  }
  const tqhost::HostWarnings warnings = tqhost::CheckBlocks(r.scene, "bench.scene").warnings;
  const std::string file = tqbench::ScratchFolder() + "/report.json";
  std::size_t struck = 0;
  tqbench::RunPaired(
      state, kReportGoal,
      [&] {
        tqhost::StrikeReport report(r.scene, r.plan.carriers, r.plan.targets);
        const tqhost::RenderResult result = tqhost::RenderFrames(
            *r.session, r.plan, r.out, 0, nullptr,
            [&](std::int32_t frame, std::size_t carrier, const tqhost::LwobChunks& chunks,
                const tqhost::BoltCensus& census,
                const std::string& name) { report.record(frame, carrier, chunks, census, name); });
        const tqhost::ReportContents contents{"bench.scene", r.frames, &report, &warnings,
                                              &result.problems};
        benchmark::DoNotOptimize(
            tq::ReplaceFile(file, tqhost::FormatStrikeReport(contents, tqhost::ReportFormat::Json),
                            tq::FileMode::Binary));
        struck = report.records().empty() ? 0 : report.records().back().struck.size();
      },
      [&] { benchmark::DoNotOptimize(RenderAll(r)); });
  // Every target is struck on every frame: the report must have found them all.
  state.counters["struck"] = double(struck);
}

// A long scene: a source with three targets, each with a surface file, over kLongFrames
// frames, with the given seed lines.
constexpr std::int32_t kLongFrames = 2000;
constexpr std::int32_t kSliceFrames = 10;
constexpr double kLateSliceGoal = 1.5;

std::string LongScene(const std::string& seeds) {
  std::string s = "ThunderquillScene 1\nFirstFrame 1\nLastFrame " + std::to_string(kLongFrames) +
                  "\nObject Source\n  Key 1 0 0 0\n  Key 2000 3 0 1\n"
                  "  Plugin ObjReplacementHandler Thunderquill\n";
  for (int i = 0; i < 3; ++i)
    s += "  Target @T" + std::to_string(i) + "\n    SegLen 0.5\n    Branches 2\n" + seeds +
         "    Surface red.srf\n";
  s += "  EndPlugin\n";
  for (int i = 0; i < 3; ++i)
    s += "Object T" + std::to_string(i) + "\n  Key 0 " + std::to_string(4 * i - 4) + " -10 2\n";
  return s;
}

enum class Warm { None, Reaching, Full };

// The last kSliceFrames frames of the long scene rendered after the warm-up a slice makes,
// against the same frames after the floor's warm-up: none (cold, a fresh module) or every
// frame before the slice. Each side starts a module of its own, as each run does.
void LateSlice(benchmark::State& state, const std::string& seeds, Warm floorWarm, double goal) {
  const tqhost::ScopedWorkingDirectory folder(tqbench::ScratchFolder());
  const std::string surface = std::string("FORM\0\0\0\x10SURFSURF\0\0\0\4Red\0", 24);
  tqhost::Scene scene;
  std::string error;
  if (!folder.ok() || !tq::ReplaceFile("red.srf", surface, tq::FileMode::Binary) ||
      !tqhost::ParseScene(LongScene(seeds), "long.scene", scene, error)) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  const std::string out = tqbench::ScratchFolder() + "/late";
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const tqhost::FrameRange slice{kLongFrames - kSliceFrames + 1, kLongFrames, 1};
  std::size_t warmed = 0;
  const auto run = [&](Warm warm) {
    auto session =
        tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
    if (!session) return std::size_t(0);
    const tqhost::RenderPlan plan = tqhost::PlanRender(*session, slice);
    std::vector<std::vector<tqhost::SavedTarget>> targets;
    for (const std::vector<std::string>& block : plan.blocks)
      targets.push_back(tqhost::SavedTargets(block));
    if (warm == Warm::Reaching)
      warmed = tqhost::WarmUp(*session, plan.carriers,
                              tqhost::FramesReachingSlice(targets, scene.firstFrame, slice,
                                                          tqhost::DefaultsMayChange()));
    else if (warm == Warm::Full)
      tqhost::WarmUp(*session, plan.carriers,
                     tqhost::AllFramesBefore(scene.firstFrame, 1, slice.first));
    return tqhost::RenderFrames(*session, plan, out, 0, nullptr).files;
  };
  if (ec || run(Warm::None) != std::size_t(kSliceFrames)) {
    state.SkipWithError("the module could not be run");
    return;
  }
  tqbench::RunPaired(
      state, goal, [&] { benchmark::DoNotOptimize(run(Warm::Reaching)); },
      [&] { benchmark::DoNotOptimize(run(floorWarm)); });
  state.counters["warmed"] = double(warmed);
}

// Positive seeds and a surface on every target: nothing before the slice reaches it.
void BM_LateSliceVsCold(benchmark::State& state) {
  LateSlice(state, "    BoltSeed 13\n    BranchSeed 7\n", Warm::None, kLateSliceGoal);
}

// Seeds of 0: every earlier frame reaches the slice, so the warm-up may be no dearer than
// evaluating them all; goal 1.
void BM_LateSliceSeedsZeroVsFullWarmUp(benchmark::State& state) {
  LateSlice(state, "    BoltSeed 0\n    BranchSeed 0\n", Warm::Full, 1.0);
}

BENCHMARK(BM_WarmUpVsRender)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_LateSliceVsCold)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_LateSliceSeedsZeroVsFullWarmUp)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true);
BENCHMARK(BM_ReportVsRender)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(tqbench::kPairedRepetitions)
    ->DisplayAggregatesOnly(true);

}  // namespace
