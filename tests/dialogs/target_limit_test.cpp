// The module keeps at most 65535 targets per bolt (a scene block loads no more), so the
// Assign Targets dialog assigns no more: every way into Targets stops there and says how many
// items did not fit, and a full instance that OK leaves comes back whole from the scene block.
// Scenes of that size take seconds in a debug build, so each case is a test of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <vector>

#include "dialog_test_host.h"
#include "dialogs/assign_targets_dialog.h"
#include "dialogs/assign_targets_template.h"
#include "fake_layout_host.h"

namespace tqdialogs {
namespace {

using namespace tq::assign_targets;
using tq::ui::HeadlessWindow;

constexpr int kLimit = 65535;

enum class Move { AddAll, AddSelected, DoubleClick };

struct LimitCase {
  const char* name;
  int items;
  int targets;  // the first items of the scene, targets already
  Move move;
  int selected;  // AddSelected: the top rows of Items in Scene
  int expected;  // Targets rows after the move
  const char* message;
};

const LimitCase kCases[] = {
    {"AddAllBelow", kLimit - 1, 0, Move::AddAll, 0, kLimit - 1, nullptr},
    {"AddAllAt", kLimit, 0, Move::AddAll, 0, kLimit, nullptr},
    {"AddAllAbove", kLimit + 5, 0, Move::AddAll, 0, kLimit,
     "Only 65535 targets can be assigned: 65535 items were added, 5 were not."},
    {"AddAllAboveWithTargets", kLimit + 5, 10, Move::AddAll, 0, kLimit,
     "Only 65535 targets can be assigned: 65525 items were added, 5 were not."},
    {"AddAllWhenFull", kLimit + 1, kLimit, Move::AddAll, 0, kLimit,
     "Only 65535 targets can be assigned: 0 items were added, 1 was not."},
    {"AddAt", kLimit + 5, kLimit - 2, Move::AddSelected, 2, kLimit, nullptr},
    {"AddAbove", kLimit + 5, kLimit - 2, Move::AddSelected, 3, kLimit,
     "Only 65535 targets can be assigned: 2 items were added, 1 was not."},
    {"AddAboveByOne", kLimit + 5, kLimit - 1, Move::AddSelected, 2, kLimit,
     "Only 65535 targets can be assigned: 1 item was added, 1 was not."},
    {"AddWhenFull", kLimit + 5, kLimit, Move::AddSelected, 2, kLimit,
     "Only 65535 targets can be assigned: 0 items were added, 2 were not."},
    {"DoubleClickAt", kLimit + 1, kLimit - 1, Move::DoubleClick, 0, kLimit, nullptr},
    {"DoubleClickWhenFull", kLimit + 1, kLimit, Move::DoubleClick, 0, kLimit,
     "Only 65535 targets can be assigned: 0 items were added, 1 was not."},
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<LWItemID> Items(const tq::BoltInstance& instance) {
  std::vector<LWItemID> out;
  for (const auto& t : instance.targets) out.push_back(t->item);
  return out;
}

void Perform(HeadlessWindow& w, const LimitCase& c) {
  switch (c.move) {
    case Move::AddAll:
      w.press(kAddAll);
      return;
    case Move::AddSelected:
      w.clickRow(kItemsInScene, 0);
      w.clickRow(kItemsInScene, c.selected - 1, tq::ui::kShift);
      w.press(kAdd);
      return;
    case Move::DoubleClick:
      w.doubleClickRow(kItemsInScene, 0);
      return;
  }
}

class TargetLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TargetLimit, MovesStopThereAndSayHowManyItemsDidNotFit) {
  const LimitCase& c = GetParam();
  DialogTestHost host;
  std::vector<LWItemID> ids;
  char name[16];
  for (int i = 0; i < c.items; ++i) {
    std::snprintf(name, sizeof name, "Item%05d", i);  // sorted as added
    ids.push_back(host.addItem(LW_ITEM_OBJECT, name));
  }
  auto instance = host.newInstance({ids.begin(), ids.begin() + c.targets});
  host.ui.queueDriver([&](HeadlessWindow& w) {
    Perform(w, c);
    EXPECT_EQ(w.rowCount(kTargets), c.expected);
    EXPECT_EQ(w.rowCount(kItemsInScene), c.items - c.expected);
    w.press(tq::ui::kIdOk);
  });
  tq::AssignTargetsDialog dialog(host.ui, *instance);
  dialog.runModal();

  ASSERT_EQ(host.ui.messages().size(), c.message ? 1u : 0u);
  if (c.message) {
    EXPECT_EQ(host.ui.messages()[0].text, c.message);
    EXPECT_EQ(host.ui.messages()[0].title, "Assign Targets");
    EXPECT_EQ(host.ui.messages()[0].buttons, tq::ui::MessageButtons::Ok);
  }
  // The rows from the top are the ones that moved, so the targets are the first items.
  EXPECT_EQ(Items(*instance), std::vector<LWItemID>(ids.begin(), ids.begin() + c.expected));
  // Past the limit a scene block loads no more, so a full instance must come back whole.
  if (c.expected == kLimit && c.move == Move::AddAll) {
    tq::BoltInstance loaded;
    tqtest::LoadLines(loaded, tqtest::SaveLines(*instance));
    EXPECT_EQ(Items(loaded), Items(*instance));
  }
}

INSTANTIATE_TEST_SUITE_P(AssignTargets, TargetLimit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LimitCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tqdialogs
