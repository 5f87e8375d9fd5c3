// Opening the Assign Targets dialog on a bolt with many targets in a scene of 100000 items:
// Items in Scene filled with a row per item, every target's row moved to Targets, and the
// dialog closed (Cancel releases the rows). OpenAssignTargets/65535 is the largest instance
// the module keeps; goal: under a second ("goal_ms"). OpenAssignTargets/0 is the items alone,
// what the targets' part comes on top of. "peak_MB" is the most heap held while the dialog
// was open: every row owns a target entry of about 2.6 KB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bolt_instance.h"
#include "dialogs/assign_targets_dialog.h"
#include "dialogs/assign_targets_template.h"
#include "headless/headless_toolkit.h"
#include "heap_meter.h"
#include "scratch_folder.h"
#include "working_directory.h"

namespace {

constexpr double kGoalMilliseconds = 1000.0;
constexpr std::int64_t kSceneItems = 100000;

// The scene: objects with item ids 1 ... n, each named "Item<random number>".
std::vector<std::string> gNames;

LWItemID First(std::int32_t kind, LWItemID) {
  return kind == LW_ITEM_OBJECT && !gNames.empty() ? 1 : LW_NULL_ITEM;
}
LWItemID Next(LWItemID item) {
  return item < gNames.size() ? item + 1 : LW_NULL_ITEM;
}
const char* Name(LWItemID item) {
  return item >= 1 && item <= gNames.size() ? gNames[item - 1].c_str() : nullptr;
}

void BM_OpenAssignTargets(benchmark::State& state) {
  tqhost::ScopedWorkingDirectory folder(tqbench::ScratchFolder());  // no "default.tgt"
  if (!folder.ok()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::mt19937 random(11);
  gNames.clear();
  for (std::int64_t i = 0; i < kSceneItems; ++i)
    gNames.push_back("Item" + std::to_string(random()));
  // The targets: distinct items in no particular order.
  std::vector<LWItemID> items(gNames.size());
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = LWItemID(i + 1);
  std::shuffle(items.begin(), items.end(), random);
  LWItemInfo info{};
  info.first = First;
  info.next = Next;
  info.name = Name;
  tq::BoltInstance instance;
  instance.itemInfo = &info;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    auto entry = std::make_unique<tq::TargetEntry>();
    entry->item = items[std::size_t(i)];
    instance.targets.push_back(std::move(entry));
  }

  tq::ui::HeadlessToolkit toolkit;
  std::size_t before = 0;
  std::size_t peak = 0;
  int targetRows = 0;
  toolkit.setDriver([&](tq::ui::HeadlessWindow& w) {
    targetRows = w.rowCount(tq::assign_targets::kTargets);
    peak = std::max(peak, tqbench::HeapPeakBytes() - before);
  });
  for (auto _ : state) {
    before = tqbench::HeapLiveBytes();
    tqbench::HeapResetPeak();
    tq::AssignTargetsDialog dialog(toolkit, instance);
    dialog.runModal();
  }
  if (targetRows != state.range(0)) state.SkipWithError("the targets did not all show");
  state.counters["peak_MB"] = double(peak) / 1e6;
  if (state.range(0) == std::int64_t(tq::kMaxTargets))
    state.counters["goal_ms"] = kGoalMilliseconds;
}
BENCHMARK(BM_OpenAssignTargets)
    ->Arg(0)
    ->Arg(std::int64_t(tq::kMaxTargets))
    ->Unit(benchmark::kMillisecond);

}  // namespace
