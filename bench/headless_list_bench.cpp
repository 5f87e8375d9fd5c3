// Long lists in the headless dialog backend: a sorted list filled in no particular order,
// as Items in Scene is for a scene of many items, and every row of an unsorted list put
// anew in its place, as the Strike Sequence dialog does for Apply, Set Frames or Clear
// Frames over the whole frame list, and every row moved from one sorted list to another, as
// Add All does. Goals: 100000 rows fill in under 100 ms, and move in under a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dialog.h"
#include "headless/headless_toolkit.h"
#include "headless/headless_window.h"

namespace {

using namespace tq::ui;

constexpr int kSortedList = 10;
constexpr int kPlainList = 11;
constexpr int kOtherSortedList = 12;

constexpr ControlTemplate kControls[] = {
    {kSortedList, ControlKind::ListBox, "", 0, 0, 100, 100,
     kSorted | kExtendedSelection | kNotify | kVerticalScroll},
    {kPlainList, ControlKind::ListBox, "", 0, 0, 100, 100, kExtendedSelection | kNotify},
    {kOtherSortedList, ControlKind::ListBox, "", 0, 0, 100, 100,
     kSorted | kExtendedSelection | kNotify | kVerticalScroll},
};
constexpr DialogTemplate kTemplate{900, 200,     200,         "MS Sans Serif",
                                   8,   "Lists", kModalFrame, kControls};

class ListDialog final : public Dialog {
 public:
  explicit ListDialog(Toolkit& toolkit) : Dialog(toolkit, kTemplate) {}
};

std::vector<std::string> Names(std::int64_t count) {
  std::mt19937 random(7);
  std::vector<std::string> names;
  for (std::int64_t i = 0; i < count; ++i) names.push_back("Item" + std::to_string(random()));
  return names;
}

void BM_FillSortedList(benchmark::State& state) {
  HeadlessToolkit toolkit;
  ListDialog dialog(toolkit);
  const std::vector<std::string> names = Names(state.range(0));
  for (auto _ : state) {
    HeadlessWindow window(dialog);
    for (const std::string& name : names) window.addRow(kSortedList, name, 0);
    benchmark::DoNotOptimize(window.rowCount(kSortedList));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillSortedList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RefreshEveryRow(benchmark::State& state) {
  HeadlessToolkit toolkit;
  ListDialog dialog(toolkit);
  HeadlessWindow window(dialog);
  const int rows = int(state.range(0));
  for (int r = 0; r < rows; ++r) window.addRow(kPlainList, "[X] " + std::to_string(r), 0);
  for (auto _ : state) {
    for (int r = 0; r < rows; ++r) {
      window.insertRow(kPlainList, r, "[  ] " + std::to_string(r), 0);
      window.deleteRow(kPlainList, r + 1);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshEveryRow)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

// Add All as the Assign Targets dialog does it: from the last row up, each row added to the
// other sorted list and taken out of its own.
void BM_MoveAllRows(benchmark::State& state) {
  HeadlessToolkit toolkit;
  ListDialog dialog(toolkit);
  const std::vector<std::string> names = Names(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessWindow window(dialog);
    for (std::size_t i = 0; i < names.size(); ++i) window.addRow(kSortedList, names[i], i);
    state.ResumeTiming();
    for (int r = window.rowCount(kSortedList) - 1; r >= 0; --r) {
      window.addRow(kOtherSortedList, window.rowText(kSortedList, r),
                    window.rowData(kSortedList, r));
      window.deleteRow(kSortedList, r);
    }
    benchmark::DoNotOptimize(window.rowCount(kOtherSortedList));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveAllRows)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
