/*
 * Drives the dialog that assigns targets to a bolt instance through a headless window and checks
 * both what it shows and what it stores. A driver is queued before runModal, which hands it the
 * open window; a dialog opened from there takes the next queued driver. Rows move between Items in
 * Scene and Targets, and OK writes the Targets rows, the strike mode and the source name to the
 * instance. The later tests compare the opening lists with a simple model that finds each target's
 * row by walking down the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dialog_test_host.h"
#include "dialogs/assign_targets_dialog.h"
#include "dialogs/assign_targets_template.h"
#include "dialogs/random_strike_template.h"
#include "dialogs/strike_sequence_template.h"
#include "dialogs/target_parameters_template.h"
#include "fixed_text.h"
#include "layout_module.h"
#include "random_source.h"
#include "row_order.h"

namespace tqdialogs {
namespace {

using namespace tq::assign_targets;
using tq::ui::HeadlessWindow;
using tq::ui::kControl;
using tq::ui::kIdCancel;
using tq::ui::kShift;
constexpr int kOk = tq::ui::kIdOk;

// Supplies a scene of five items, added out of name order and with mixed case, so the sorting of
// the lists is put to the test.
class AssignTargets : public ::testing::Test {
 protected:
  AssignTargets() {
    source = host.addItem(LW_ITEM_OBJECT, "Source");
    ball = host.addItem(LW_ITEM_OBJECT, "ball");
    ball2 = host.addItem(LW_ITEM_OBJECT, "Ball2");
    lamp = host.addItem(LW_ITEM_LIGHT, "Lamp");
    camera = host.addItem(LW_ITEM_CAMERA, "Camera");
  }
  // Runs the dialog on instance with drive as its driver; returns the result.
  int Run(tq::BoltInstance& instance, const std::function<void(HeadlessWindow&)>& drive) {
    // The driver must be queued before runModal, which does not return until the dialog is over.
    host.ui.queueDriver(drive);
    tq::AssignTargetsDialog dialog(host.ui, instance);
    return dialog.runModal();
  }
  // Keeps the stored order of the targets, so a comparison also checks the order in which OK wrote
  // them.
  std::vector<LWItemID> Targets(const tq::BoltInstance& instance) {
    std::vector<LWItemID> out;
    for (const auto& t : instance.targets) out.push_back(t->item);
    return out;
  }

  DialogTestHost host;
  LWItemID source, ball, ball2, lamp, camera;
};

TEST_F(AssignTargets, OpensWithEveryItemSortedAndTheInstanceSettings) {
  auto instance = host.newInstance();
  // Mode 1 stands for the middle radio button, kNearestTarget; the tests below tie kOneTarget to
  // 2.
  instance->StrikeMode = 1;
  Run(*instance, [](HeadlessWindow& w) {
    EXPECT_EQ(Rows(w, kItemsInScene),
              (std::vector<std::string>{"ball", "Ball2", "Camera", "Lamp", "Source"}));
    EXPECT_TRUE(Rows(w, kTargets).empty());
    EXPECT_EQ(w.title(),
              "Thunderquill 1.0.1b1 "
              "Lightning from a source to its targets, frame by frame");
    EXPECT_EQ(w.text(kSourceName), "tquill.lwo");
    EXPECT_FALSE(w.isChecked(kAllTargets));
    EXPECT_TRUE(w.isChecked(kNearestTarget));
    EXPECT_FALSE(w.isChecked(kOneTarget));
  });
}

TEST_F(AssignTargets, ButtonStatesFollowRowsAndSelection) {
  auto instance = host.newInstance();
  // Packs the seven enabled states into one string, one digit per button in the order of the list,
  // so one comparison covers them all.
  const auto states = [](const HeadlessWindow& w) {
    std::string s;
    for (int id : {kSetParameters, kStrikeSequence, kRandomize, kRemove, kRemoveAll, kAdd, kAddAll})
      s += w.isEnabled(id) ? '1' : '0';
    return s;
  };
  Run(*instance, [&](HeadlessWindow& w) {
    // Set Parameters, Strike Sequence, Randomize, Remove, Remove All, Add, Add All.
    EXPECT_EQ(states(w), "0000001");
    w.clickRow(kItemsInScene, 0);
    // Add needs a selected item, while Add All needs only a row in the list.
    EXPECT_EQ(states(w), "0000011");
    w.press(kAdd);
    EXPECT_EQ(states(w), "1111101");  // the moved row is selected in Targets
    w.setRowSelection(kTargets, 0, false);
    // With nothing selected in Targets, Strike Sequence, Randomize and Remove go off. Set
    // Parameters and Remove All stay on, as they need only a row.
    EXPECT_EQ(states(w), "1000101");
    w.press(kAddAll);
    // Items in Scene is now empty, so Add All goes off, and the rows it moved arrive unselected.
    EXPECT_EQ(states(w), "1000100");
    w.press(kRemoveAll);
    EXPECT_EQ(states(w), "0000001");
    EXPECT_EQ(w.press(kSetParameters), tq::ui::ActionResult::Disabled);
  });
}

TEST_F(AssignTargets, MovesRowsBetweenTheLists) {
  auto instance = host.newInstance();
  Run(*instance, [&](HeadlessWindow& w) {
    w.clickRow(kItemsInScene, Row(w, kItemsInScene, "Camera"));
    // The control key adds to the selection instead of replacing it. Camera is clicked before
    // ball, yet the rows arrive in sorted order, not in click order.
    w.clickRow(kItemsInScene, Row(w, kItemsInScene, "ball"), kControl);
    w.press(kAdd);
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"ball", "Camera"}));
    EXPECT_EQ(Rows(w, kItemsInScene), (std::vector<std::string>{"Ball2", "Lamp", "Source"}));
    EXPECT_TRUE(w.isRowSelected(kTargets, 0));
    EXPECT_TRUE(w.isRowSelected(kTargets, 1));
    // Remove selects the moved rows on the other side.
    w.clickRow(kTargets, 1);
    w.press(kRemove);
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"ball"}));
    EXPECT_TRUE(w.isRowSelected(kItemsInScene, Row(w, kItemsInScene, "Camera")));
    // A double click moves the row with the focus, which ends up unselected.
    w.doubleClickRow(kItemsInScene, Row(w, kItemsInScene, "Lamp"));
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"ball", "Lamp"}));
    EXPECT_FALSE(w.isRowSelected(kTargets, 1));
    w.doubleClickRow(kTargets, 0);
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"Lamp"}));
    // Shift-click selects a run; Add All moves everything, unselected.
    w.clickRow(kItemsInScene, 0);
    w.clickRow(kItemsInScene, 2, kShift);
    // Items in Scene holds ball, Ball2, Camera and Source at this point, so rows 0 to 2 leave out
    // only Source.
    EXPECT_EQ(w.selectedRowCount(kItemsInScene), 3);
    w.press(kAddAll);
    EXPECT_EQ(Rows(w, kTargets),
              (std::vector<std::string>{"ball", "Ball2", "Camera", "Lamp", "Source"}));
    EXPECT_EQ(w.rowCount(kItemsInScene), 0);
    w.press(kOk);
  });
  // The targets are stored in the row order of the list, not in the order in which they were
  // moved.
  EXPECT_EQ(Targets(*instance), (std::vector<LWItemID>{ball, ball2, camera, lamp, source}));
}

TEST_F(AssignTargets, OkHandsTheTargetsStrikeModeAndNameToTheInstance) {
  auto instance = host.newInstance({lamp});
  Run(*instance, [&](HeadlessWindow& w) {
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"Lamp"}));
    // An item that is already a target leaves Items in Scene when the dialog opens, so it cannot
    // be added a second time by mistake.
    EXPECT_EQ(Row(w, kItemsInScene, "Lamp"), -1);
    w.clickRow(kItemsInScene, Row(w, kItemsInScene, "Source"));
    w.press(kAdd);
    w.chooseRadio(kOneTarget);
    w.typeText(kSourceName, "a name of more than nineteen characters.lwo");
    w.press(kOk);
  });
  // Lamp was there first, but Source follows it here because of the sorting, not because it was
  // added later.
  EXPECT_EQ(Targets(*instance), (std::vector<LWItemID>{lamp, source}));
  EXPECT_EQ(instance->StrikeMode, 2);
  // The name is cut to the 19 characters that are kept, which end just after "than".
  EXPECT_EQ(tq::FixedText(instance->Name), "a name of more than");
}

TEST_F(AssignTargets, ASourceNameWithAControlCharacterIsRefusedWhereItIsTyped) {
  // The three rounds share this instance, so a refused name that was stored after all would also
  // show in the next round.
  auto instance = host.newInstance({lamp});
  for (const char* name : {"a\nb.lwo", "tab\t.lwo", "\x7F"}) {
    // The host keeps its messages from round to round; clearing them lets each round expect
    // exactly one.
    host.ui.clearMessages();
    Run(*instance, [&](HeadlessWindow& w) {
      w.chooseRadio(kOneTarget);
      w.typeText(kSourceName, name);
      w.press(kOk);
      // A refused OK leaves the dialog open and puts the focus on the field to correct.
      EXPECT_TRUE(w.isOpen());
      EXPECT_EQ(w.focus(), kSourceName);
      w.press(kIdCancel);
    });
    ASSERT_EQ(host.ui.messages().size(), 1u);
    EXPECT_EQ(host.ui.messages()[0].text,
              "Please enter the Source Name without control characters (line breaks, tabs).");
    EXPECT_EQ(tq::FixedText(instance->Name), "tquill.lwo");
    // The radio button chosen before the refused OK was not stored either: the name is checked
    // before anything is written to the instance.
    EXPECT_EQ(instance->StrikeMode, 0);
  }
}

TEST_F(AssignTargets, CancelKeepsTheInstanceButNotTheMissingTargets) {
  auto instance = host.newInstance({ball, lamp, camera});
  // The items go after the instance has been made, so its targets refer to items that no longer
  // exist when the dialog opens.
  host.removeItem(ball);
  host.removeItem(camera);
  Run(*instance, [&](HeadlessWindow& w) {
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"Lamp"}));
    w.press(kRemoveAll);
    w.chooseRadio(kOneTarget);
    w.press(kIdCancel);
  });
  // Missing targets are dropped from the instance on opening, and Cancel does not bring them back.
  // Lamp survives because Remove All changed only the dialog's lists.
  EXPECT_EQ(Targets(*instance), (std::vector<LWItemID>{lamp}));
  EXPECT_EQ(instance->StrikeMode, 0);
  // There is one message for each missing target, here ball and camera.
  ASSERT_EQ(host.ui.messages().size(), 2u);
  for (const auto& m : host.ui.messages()) {
    EXPECT_EQ(m.text, "Referenced Target Does Not Exist.\nDeleting Reference.");
    EXPECT_EQ(m.title, "Invalid Item Reference");
    EXPECT_EQ(m.buttons, tq::ui::MessageButtons::Ok);
  }
}

TEST_F(AssignTargets, StrikeModeOutsideTheRadioButtonsStoresMinusOne) {
  auto instance = host.newInstance();
  instance->StrikeMode = 7;
  Run(*instance, [](HeadlessWindow& w) {
    for (int id : {kAllTargets, kNearestTarget, kOneTarget}) EXPECT_FALSE(w.isChecked(id));
    w.press(kOk);
  });
  // With no button checked, OK stores -1; the 7 is not kept.
  EXPECT_EQ(instance->StrikeMode, -1);
}

TEST_F(AssignTargets, OkWithNoTargetsLeavesNone) {
  auto instance = host.newInstance({ball, lamp});
  Run(*instance, [](HeadlessWindow& w) {
    w.press(kRemoveAll);
    w.press(kOk);
  });
  EXPECT_TRUE(instance->targets.empty());
}

TEST_F(AssignTargets, SourceAloneInTheSceneIsItsOwnPossibleTarget) {
  // A host of its own is needed, as the fixture's scene already holds five items.
  DialogTestHost lonely;
  const LWItemID only = lonely.addItem(LW_ITEM_OBJECT, "Only");
  auto instance = lonely.newInstance();
  lonely.ui.queueDriver([](HeadlessWindow& w) {
    EXPECT_EQ(Rows(w, kItemsInScene), (std::vector<std::string>{"Only"}));
    w.doubleClickRow(kItemsInScene, 0);
    w.press(kOk);
  });
  tq::AssignTargetsDialog dialog(lonely.ui, *instance);
  dialog.runModal();
  // The only object is offered as a target and stored like any other item.
  EXPECT_EQ(Targets(*instance), (std::vector<LWItemID>{only}));
}

TEST_F(AssignTargets, NamesThatTieOrShareAPrefixFindTheirRows) {
  const LWItemID twin = host.addItem(LW_ITEM_LIGHT, "ball");
  // Target ball (the light) takes the first "ball" row, which is the object's; the target
  // keeps its own item.
  auto instance = host.newInstance({twin, ball2});
  Run(*instance, [&](HeadlessWindow& w) {
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"ball", "Ball2"}));
    EXPECT_EQ(Rows(w, kItemsInScene),
              (std::vector<std::string>{"ball", "Camera", "Lamp", "Source"}));
    w.press(kOk);
  });
  // The texts of the two "ball" rows are alike, so only the stored ids show that the light was
  // kept.
  EXPECT_EQ(Targets(*instance), (std::vector<LWItemID>{twin, ball2}));
}

TEST_F(AssignTargets, OpeningShowsStoredParametersAndRemovingAndAddingBackKeepsThem) {
  auto instance = host.newInstance({lamp});
  instance->targets.front()->parameters.Branches = 7;
  instance->targets.front()->StrikeRadius = 2.5;
  // Drivers are taken in the order queued: this one gets the main dialog, and the next one gets
  // the parameters dialog that pressing Set Parameters opens.
  host.ui.queueDriver([&](HeadlessWindow& w) {
    w.press(kSetParameters);
    w.clickRow(kTargets, 0);
    w.press(kRemove);
    w.press(kAdd);  // the row is still selected in Items in Scene
    EXPECT_EQ(Rows(w, kTargets), (std::vector<std::string>{"Lamp"}));
    w.press(kOk);
  });
  host.ui.queueDriver([&](HeadlessWindow& p) {
    // The stored values must be on show as soon as the parameters dialog opens, although no row
    // was selected.
    EXPECT_EQ(p.text(tq::target_parameters::kBranches), "7");
    EXPECT_EQ(p.text(tq::target_parameters::kStrikeRadius), "2.5");
    p.typeText(tq::target_parameters::kTwist, "0.9");
    p.press(kOk);
  });
  tq::AssignTargetsDialog dialog(host.ui, *instance);
  dialog.runModal();
  ASSERT_EQ(instance->targets.size(), 1u);
  const auto& t = *instance->targets.front();
  EXPECT_EQ(t.item, lamp);
  // The parameters travel with the row: Branches and StrikeRadius come from the instance and Twist
  // from the parameters dialog, and all three outlast Remove and Add.
  EXPECT_EQ(t.parameters.Branches, 7);
  EXPECT_DOUBLE_EQ(t.parameters.Twist, 0.9);
  EXPECT_DOUBLE_EQ(t.StrikeRadius, 2.5);
}

TEST_F(AssignTargets, SetParametersMarksTheFocusRowInFlags) {
  struct Case {
    std::vector<int> clicks;  // rows control-clicked in Targets, in order
    int shown;                // row the parameters dialog opens on
    LWItemID* flagged;
  };
  // The dialog opens on the first selected row, while the flag goes to the row with the focus,
  // which is the one clicked last. Clicking 2 and then 1 makes both row 1, Lamp. Clicking 1 and
  // then 2 opens on row 1 but flags row 2, Source. Without clicks both are row 0.
  const Case cases[] = {{{}, 0, &ball}, {{2, 1}, 1, &lamp}, {{1, 2}, 1, &source}};
  for (const Case& c : cases) {
    auto instance = host.newInstance({ball, lamp, source});
    // Bit 0 starts clear on ball and set on the others, so in the first case every target's bit
    // must flip. Bits 1 and 2 are set throughout and must come through unchanged.
    for (auto& t : instance->targets) t->Flags = 0x6 | (t->item == ball ? 0 : 1);
    host.ui.queueDriver([&](HeadlessWindow& w) {
      for (int r : c.clicks) w.clickRow(kTargets, r, kControl);
      w.press(kSetParameters);
      w.press(kOk);
    });
    host.ui.queueDriver([&](HeadlessWindow& p) {
      EXPECT_EQ(p.currentRow(tq::target_parameters::kTarget), c.shown);
      p.press(kOk);
    });
    tq::AssignTargetsDialog dialog(host.ui, *instance);
    dialog.runModal();
    // Exactly one target may end with bit 0 set, giving 0x7; the others end at 0x6.
    for (const auto& t : instance->targets)
      EXPECT_EQ(t->Flags, t->item == *c.flagged ? 0x7 : 0x6) << t->item;
  }
}

TEST_F(AssignTargets, SetParametersCancelledWritesNothingBack) {
  auto instance = host.newInstance({ball});
  host.ui.queueDriver([&](HeadlessWindow& w) {
    w.press(kSetParameters);
    // The main window is raised again once the nested dialog closes, even after Cancel.
    EXPECT_EQ(w.raisedCount(), 1);
    w.press(kOk);
  });
  host.ui.queueDriver([&](HeadlessWindow& p) {
    p.typeText(tq::target_parameters::kBranches, "9");
    p.press(kIdCancel);
  });
  tq::AssignTargetsDialog dialog(host.ui, *instance);
  dialog.runModal();
  EXPECT_EQ(instance->targets.front()->parameters.Branches, 0);
  // The focus mark is written only along with accepted parameters, so after Cancel the flag bit is
  // still clear.
  EXPECT_EQ(instance->targets.front()->Flags, 0);
}

TEST_F(AssignTargets, StrikeSequenceAndRandomizeActOnEverySelectedTarget) {
  auto instance = host.newInstance({ball, lamp, source});
  // Gives each target a value taken from its own id, so copying the whole template over a target
  // would show at the end.
  for (auto& t : instance->targets) t->parameters.Branches = int(t->item & 0xF);
  instance->targets[0]->strikeFrames[0] = 0xF0;  // ball: frames 0 to 3 never struck
  // Lamp stays unselected, and this copy serves to show that its frames are untouched.
  const tq::TargetEntry lampBefore = *instance->targets[1];
  // A copy of the generator from before the dialog runs, used below to repeat the same draws and
  // predict the seeds.
  tq::RandomSource expected = tq::TheLayoutModule().strikeRandom;
  host.ui.queueDriver([&](HeadlessWindow& w) {
    // Targets: ball, Lamp, Source; ball (the first selected) is the template.
    w.clickRow(kTargets, 2);
    w.clickRow(kTargets, 0, kControl);
    // Queued just before the button is pressed, so that the dialog it opens takes this driver.
    // Both buttons are handled this way.
    host.ui.queueDriver([](HeadlessWindow& s) {
      EXPECT_EQ(s.dialogTemplate().resourceId, 105);
      // Row 0 shows ball's cleared frame, which confirms that the first selected row is the
      // template, although Source was clicked before it.
      EXPECT_EQ(s.rowText(tq::strike_sequence::kFrameList, 0), "[  ] 1");
      s.clickRow(tq::strike_sequence::kFrameList, 0);
      s.press(tq::strike_sequence::kSetFrames);
      s.typeText(tq::strike_sequence::kProbability, "40");
      s.press(kOk);
    });
    w.press(kStrikeSequence);
    EXPECT_EQ(w.raisedCount(), 1);
    host.ui.queueDriver([](HeadlessWindow& r) {
      EXPECT_EQ(r.dialogTemplate().resourceId, 108);
      // The value typed in the Strike Sequence dialog is already in the targets' rows, so
      // Randomize starts from it before the main dialog is accepted.
      EXPECT_EQ(r.text(tq::random_strike::kProbability), "40");
      EXPECT_EQ(r.text(tq::random_strike::kStartFrame), "1");
      EXPECT_EQ(r.text(tq::random_strike::kEndFrame), "10");
      // At 0 % every frame in the range is cleared, whatever numbers are drawn, so the resulting
      // frame bits can be predicted.
      r.typeText(tq::random_strike::kProbability, "0");
      r.typeText(tq::random_strike::kEndFrame, "5");
      // Only the branch seed is unticked; the bolt seed is still drawn anew for each selected
      // target.
      r.tick(tq::random_strike::kBranchSeed, false);
      r.press(kOk);
    });
    w.press(kRandomize);
    EXPECT_EQ(w.raisedCount(), 2);
    w.press(kOk);
  });
  tq::AssignTargetsDialog dialog(host.ui, *instance);
  dialog.runModal();
  // The template's frames are drawn first, then each selected row's frames and its seed.
  for (int i = 0; i < 5; ++i) expected.nextUnit(0);
  std::vector<std::int32_t> shapeSeeds;
  for (int target = 0; target < 2; ++target) {
    for (int i = 0; i < 5; ++i) expected.nextUnit(0);
    shapeSeeds.push_back(expected.nextInt(0));
  }
  // Equal states show that the dialog drew exactly as often as the replay; one draw more or less
  // would leave them apart.
  EXPECT_EQ(tq::TheLayoutModule().strikeRandom.state(), expected.state());
  ASSERT_EQ(Targets(*instance), (std::vector<LWItemID>{ball, lamp, source}));
  // Moves on only for the selected targets, so the first seed belongs to ball and the second to
  // Source.
  std::size_t next = 0;
  for (const auto& t : instance->targets) {
    if (t->item == lamp) {
      EXPECT_EQ(t->strikeFrames, lampBefore.strikeFrames);
      EXPECT_DOUBLE_EQ(t->StrikeProbability, 1.0);
      EXPECT_EQ(t->parameters.BoltSeed, 1);
      continue;
    }
    // The strike sequence's frames and probability (frames 0 to 3 of the template, frame 1
    // set there), then frames 1 to 5 cleared at 0 %; the branch seed kept.
    EXPECT_EQ(t->strikeFrames[0], 0xC0) << t->item;
    EXPECT_EQ(t->strikeFrames[1], 0xFF) << t->item;
    EXPECT_DOUBLE_EQ(t->StrikeProbability, 0.0);
    EXPECT_EQ(t->parameters.BoltSeed, shapeSeeds[next++]);
    EXPECT_EQ(t->parameters.BranchSeed, 1);
    EXPECT_EQ(t->parameters.Branches, int(t->item & 0xF));
  }
}

TEST_F(AssignTargets, EveryItemRowStartsFromTheDefaultTargetSettings) {
  WriteText("default.tgt", "Branches 5\nSurface glow.srf\n");  // the current folder's
  auto instance = host.newInstance({lamp});
  // Set apart from the file's 5, so that overwriting an existing target with the defaults would
  // show.
  instance->targets.front()->parameters.Branches = 2;
  Run(*instance, [](HeadlessWindow& w) {
    w.press(kAddAll);
    w.press(kOk);
  });
  ASSERT_EQ(instance->targets.size(), 5u);
  for (const auto& t : instance->targets) {
    // Rows added from Items in Scene take Branches from the file, while Lamp, already a target,
    // keeps its own.
    EXPECT_EQ(t->parameters.Branches, t->item == lamp ? 2 : 5) << t->item;
    EXPECT_EQ(tq::FixedText(t->Surface), "glow.srf") << t->item;
  }
}

TEST_F(AssignTargets, WithoutItemInfoNoTargetIsLost) {
  auto instance = host.newInstance({ball, lamp});
  // Without item information the dialog can neither list the scene nor look up a target.
  instance->itemInfo = nullptr;
  Run(*instance, [](HeadlessWindow& w) {
    EXPECT_EQ(w.rowCount(kItemsInScene), 0);
    // A target that cannot be looked up is not treated as missing here: both keep their rows and
    // are written back by OK.
    EXPECT_EQ(w.rowCount(kTargets), 2);
    w.press(kOk);
  });
  EXPECT_EQ(Targets(*instance), (std::vector<LWItemID>{ball, lamp}));
}

}  // namespace
}  // namespace tqdialogs

namespace tqdialogs {
namespace {

using namespace tq::assign_targets;
using tq::ui::HeadlessWindow;

// The dialog keeps each row's TargetEntry as the row's data word.
std::vector<LWItemID> RowItems(const HeadlessWindow& w, int id) {
  std::vector<LWItemID> out;
  for (int r = 0; r < w.rowCount(id); ++r)
    out.push_back(reinterpret_cast<const tq::TargetEntry*>(w.rowData(id, r))->item);
  return out;
}

// Equality covers the item as well as the text, so swapping two rows of the same name counts as a
// difference.
struct ModelRow {
  std::string text;
  LWItemID item;
  bool operator==(const ModelRow&) const = default;
};

void InsertSorted(std::vector<ModelRow>& rows, ModelRow row) {
  // upper_bound places a new row after those that compare equal, so tied names stay in the order
  // in which they were inserted.
  const auto at = std::upper_bound(rows.begin(), rows.end(), row, [](const auto& a, const auto& b) {
    return tq::ui::CompareRowText(a.text, b.text) < 0;
  });
  rows.insert(at, std::move(row));
}

// The opening written as a plain walk: every item's row at its sorted place, then for each
// target the first row from the top whose text begins with its name moves to Targets with
// the target's item.
std::pair<std::vector<ModelRow>, std::vector<ModelRow>> WalkedOpening(
    const DialogTestHost& host, const std::vector<LWItemID>& targets) {
  std::vector<ModelRow> items;
  std::vector<ModelRow> chosen;
  // Going through the kinds in this order settles ties: an object comes before a light of the same
  // name, and within a kind the order of host.items decides.
  for (std::int32_t kind : {LW_ITEM_OBJECT, LW_ITEM_LIGHT, LW_ITEM_CAMERA, LW_ITEM_BONE})
    for (const auto& item : host.items)
      if (item.kind == kind) InsertSorted(items, {item.name, item.id});
  for (LWItemID target : targets) {
    // The result is used without a check for the end, so each target must be an item of the host.
    const std::string& name =
        std::find_if(host.items.begin(), host.items.end(), [&](const auto& i) {
          return i.id == target;
        })->name;
    const auto row = std::find_if(items.begin(), items.end(), [&](const ModelRow& r) {
      return tq::ui::StartsWithIgnoringCase(r.text, name);
    });
    // When no row is left that begins with the name, nothing is taken, but the target still gets
    // its row in Targets.
    if (row != items.end()) items.erase(row);
    // The row carries the target's own name and id, even if the row taken away belonged to another
    // item.
    InsertSorted(chosen, {name, target});
  }
  return {items, chosen};
}

std::vector<ModelRow> Shown(const HeadlessWindow& w, int id) {
  std::vector<ModelRow> out;
  const std::vector<std::string> texts = Rows(w, id);
  const std::vector<LWItemID> items = RowItems(w, id);
  // Pairs the two lists by index, which works because both are read from the top of the same list
  // box.
  for (std::size_t r = 0; r < texts.size(); ++r) out.push_back({texts[r], items[r]});
  return out;
}

// Opens the dialog on targets and checks both lists, rows, entries and selection, against
// the walk down the list.
void ExpectTheWalkedOpening(DialogTestHost& host, const std::vector<LWItemID>& targets) {
  auto instance = host.newInstance(targets);
  // Worked out before the dialog opens, so the expected lists cannot depend on anything the dialog
  // does.
  const auto [items, chosen] = WalkedOpening(host, targets);
  host.ui.queueDriver([&](HeadlessWindow& w) {
    EXPECT_EQ(Shown(w, kItemsInScene), items);
    EXPECT_EQ(Shown(w, kTargets), chosen);
    // Opening moves the targets' rows without leaving any row selected, unlike pressing Add.
    EXPECT_EQ(w.selectedRowCount(kItemsInScene) + w.selectedRowCount(kTargets), 0);
    // The focus starts on the first row, or is -1 when the list is empty.
    EXPECT_EQ(w.focusRow(kItemsInScene), items.empty() ? -1 : 0);
    EXPECT_EQ(w.focusRow(kTargets), chosen.empty() ? -1 : 0);
  });
  tq::AssignTargetsDialog dialog(host.ui, *instance);
  dialog.runModal();
}

TEST(AssignTargetsOpening, ATargetNamedTwiceTakesTheNextNameThatBeginsWithIt) {
  DialogTestHost host;
  const LWItemID ball = host.addItem(LW_ITEM_OBJECT, "Ball");
  host.addItem(LW_ITEM_OBJECT, "ball2");
  host.addItem(LW_ITEM_LIGHT, "ball_x");  // '_' sorts before digits
  // The first target takes "Ball" and the second takes "ball_x", which stands above "ball2".
  ExpectTheWalkedOpening(host, {ball, ball});
  // Four targets meet three rows: the third takes "ball2" and the fourth finds none, yet Targets
  // shows four rows named "Ball".
  ExpectTheWalkedOpening(host, {ball, ball, ball, ball});
}

// Names that tie, differ in case and begin with one another, over every kind of item, and
// targets that repeat: each row taken must be the one the walk down the list takes.
TEST(AssignTargetsOpening, TakesTheRowsAWalkDownTheListTakes) {
  const char* names[] = {"ball", "Ball", "ball2", "Ball 2", "ball_x", "b", "lamp", "Lamp1", ""};
  // The fixed seed gives the same scenes in every run, so a round reported as failing can be
  // repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    DialogTestHost host;
    // Between 0 and 29 items are made, so an empty scene can come up as well.
    for (int i = int(random() % 30); i > 0; --i)
      host.addItem(std::int32_t(random() % 4), names[random() % std::size(names)]);
    std::vector<LWItemID> targets;
    // Without items there can be no targets, and the remainder by the item count below would
    // divide by zero. Up to 39 targets can outnumber the items, which also covers targets that
    // find no row.
    for (int i = host.items.empty() ? 0 : int(random() % 40); i > 0; --i)
      targets.push_back(host.items[random() % host.items.size()].id);
    ExpectTheWalkedOpening(host, targets);
  }
}

}  // namespace
}  // namespace tqdialogs
