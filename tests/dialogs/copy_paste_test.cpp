/*
 * Exercises Copy, Paste and Copy to All in the target parameters dialog, which edits the entries
 * handed to it directly. Copy checks the fields and then puts the target's values on a clipboard
 * that belongs to the layout module, so they outlast the dialog and reach other bolts. Paste and
 * Copy to All open a second dialog with one checkbox per parameter group, and the ticked groups
 * are written. A field that fails its check stops Copy and Copy to All before the clipboard or the
 * second dialog is touched.
 */
#include <gtest/gtest.h>

#include "dialog_test_host.h"
#include "dialogs/copy_paste_parameters_template.h"
#include "dialogs/target_parameters_dialog.h"
#include "dialogs/target_parameters_template.h"
#include "fixed_text.h"
#include "layout_module.h"

namespace tqdialogs {
namespace {

using namespace tq::target_parameters;
namespace groups = tq::copy_paste_parameters;
using tq::ui::HeadlessWindow;
using tq::ui::kIdCancel;
constexpr int kOk = tq::ui::kIdOk;

// Holds three targets for the dialog to edit. A gets values other than the defaults, so a test can
// tell whether a group was transferred; B and C stay as created.
class CopyPaste : public ::testing::Test {
 protected:
  CopyPaste() {
    for (const char* name : {"A", "B", "C"}) {
      copies.push_back(tq::NewTargetEntry(host.addItem(LW_ITEM_OBJECT, name)));
      // Row numbers match the index in the list.
      copies.back()->row = int(copies.size()) - 1;
    }
    auto& a = *copies[0];
    a.parameters.SegLen = 4.5;
    a.parameters.Twist = 0.8;
    a.parameters.Branches = 6;
    a.parameters.BoltSeed = 11;
    a.parameters.BranchSeed = 12;
    a.StrikeRadius = 9.0;
    a.StrikeProbability = 0.25;
    a.strikeFrames[0] = 0x0F;
    tq::SetFixedText(a.Surface, "a.srf");
    instance = host.newInstance();
  }
  void Run(int initial, const std::function<void(HeadlessWindow&)>& drive) {
    std::vector<tq::TargetEntry*> views;
    // The dialog gets plain pointers; copies keeps ownership and has to outlive the dialog.
    for (auto& c : copies) views.push_back(c.get());
    host.ui.queueDriver(drive);
    tq::TargetParametersDialog dialog(host.ui, *instance, views, initial);
    dialog.runModal();
  }
  // Leaves out item, which identifies the target and is not transferred.
  static void Expect(const tq::TargetEntry& e, const tq::TargetEntry& a) {
    EXPECT_DOUBLE_EQ(e.parameters.SegLen, a.parameters.SegLen);
    EXPECT_DOUBLE_EQ(e.parameters.Twist, a.parameters.Twist);
    EXPECT_EQ(e.parameters.Branches, a.parameters.Branches);
    EXPECT_EQ(e.parameters.BoltSeed, a.parameters.BoltSeed);
    EXPECT_EQ(e.parameters.BranchSeed, a.parameters.BranchSeed);
    EXPECT_DOUBLE_EQ(e.StrikeRadius, a.StrikeRadius);
    EXPECT_DOUBLE_EQ(e.StrikeProbability, a.StrikeProbability);
    EXPECT_EQ(e.strikeFrames, a.strikeFrames);
    EXPECT_EQ(tq::FixedText(e.Surface), tq::FixedText(a.Surface));
  }

  DialogTestHost host;
  std::unique_ptr<tq::BoltInstance> instance;
  std::vector<tq::TargetPtr> copies;
};

TEST_F(CopyPaste, PasteIsDisabledUntilTheFirstCopyOfTheModule) {
  Run(0, [](HeadlessWindow& w) {
    EXPECT_FALSE(w.isEnabled(kPaste));
    EXPECT_EQ(w.press(kPaste), tq::ui::ActionResult::Disabled);
    w.press(kCopy);
    EXPECT_TRUE(w.isEnabled(kPaste));
    // Cancel does not take the copy back, since Copy has already filled the module's clipboard.
    w.press(kIdCancel);
  });
  // A later opening, even after a cancel, offers Paste; a fresh module does not.
  Run(1, [](HeadlessWindow& w) { EXPECT_TRUE(w.isEnabled(kPaste)); });
  // Replaces the module state, which clears the clipboard along with it.
  DialogTestHost::FreshModule();
  Run(1, [](HeadlessWindow& w) { EXPECT_FALSE(w.isEnabled(kPaste)); });
}

TEST_F(CopyPaste, CopyOnOneTargetPasteOnAnother) {
  // A snapshot by value, so that changes to copies[0] during the run would be noticed.
  const tq::TargetEntry a = *copies[0];
  Run(0, [&](HeadlessWindow& w) {
    w.press(kCopy);
    w.clickRow(kTarget, 1);
    host.ui.queueDriver([](HeadlessWindow& g) {
      EXPECT_EQ(g.dialogTemplate().resourceId, 110);
      for (int id :
           {groups::kSurface, groups::kStrikeRadius, groups::kSegmentLength, groups::kBranches,
            groups::kStrikeSequence, groups::kTwist, groups::kShapeSeed, groups::kBranchSeed})
        EXPECT_TRUE(g.isChecked(id));
      g.press(kOk);
    });
    w.press(kPaste);
    EXPECT_EQ(w.text(kSegmentLength), "4.5");
    w.press(kOk);
  });
  Expect(*copies[1], a);
  Expect(*copies[0], a);
  EXPECT_EQ(copies[1]->item, LWItemID(0x2002));  // the item is not a parameter
}

TEST_F(CopyPaste, PasteOnlyTheTickedGroupsAndReloadTheRest) {
  Run(0, [&](HeadlessWindow& w) {
    w.press(kCopy);
    w.clickRow(kTarget, 1);
    w.typeText(kBranches, "3");  // unstored: the paste reloads the held value
    host.ui.queueDriver([](HeadlessWindow& g) {
      for (int id :
           {groups::kSurface, groups::kStrikeRadius, groups::kSegmentLength, groups::kBranches,
            groups::kStrikeSequence, groups::kShapeSeed, groups::kBranchSeed})
        g.tick(id, false);
      g.press(kOk);
    });
    w.press(kPaste);
    EXPECT_EQ(w.text(kTwist), "0.8");
    // The typed 3 was not stored and Branches was unticked, so the field returns to B's held 0.
    EXPECT_EQ(w.text(kBranches), "0");
    EXPECT_EQ(w.text(kSegmentLength), "1");
    // The boxes stay as left while the dialog stays open; Cancel there changes nothing.
    host.ui.queueDriver([](HeadlessWindow& g) {
      EXPECT_TRUE(g.isChecked(groups::kTwist));
      EXPECT_FALSE(g.isChecked(groups::kSurface));
      // This tick is cancelled, so it must not show up the next time the groups open.
      g.tick(groups::kSurface, true);
      g.press(kIdCancel);
    });
    w.press(kPaste);
    host.ui.queueDriver([](HeadlessWindow& g) {
      EXPECT_FALSE(g.isChecked(groups::kSurface));
      g.press(kIdCancel);
    });
    // Copy to All uses the same groups dialog and the same remembered ticks as Paste, so the
    // driver just queued runs here.
    w.press(kCopyToAll);
    w.press(kOk);
  });
  EXPECT_DOUBLE_EQ(copies[1]->parameters.Twist, 0.8);
  EXPECT_EQ(copies[1]->parameters.Branches, 0);
  EXPECT_DOUBLE_EQ(copies[1]->StrikeProbability, 1.0);
  // A new dialog starts with every box ticked again.
  Run(0, [&](HeadlessWindow& w) {
    host.ui.queueDriver([](HeadlessWindow& g) {
      EXPECT_TRUE(g.isChecked(groups::kSurface));
      g.press(kIdCancel);
    });
    w.press(kPaste);
  });
}

TEST_F(CopyPaste, CopyToAllGivesTheOthersTheTickedGroups) {
  const tq::TargetEntry a = *copies[0];
  Run(0, [&](HeadlessWindow& w) {
    // Copy to All takes the fields as shown: the others receive this 0.6, not the 0.8 that A held.
    w.typeText(kTwist, "0.6");
    host.ui.queueDriver([](HeadlessWindow& g) {
      g.tick(groups::kSurface, false);
      g.press(kOk);
    });
    w.press(kCopyToAll);
    w.press(kOk);
  });
  for (int i : {1, 2}) {
    EXPECT_DOUBLE_EQ(copies[std::size_t(i)]->parameters.Twist, 0.6);
    EXPECT_EQ(copies[std::size_t(i)]->parameters.Branches, 6);
    EXPECT_EQ(copies[std::size_t(i)]->strikeFrames, a.strikeFrames);
    EXPECT_DOUBLE_EQ(copies[std::size_t(i)]->StrikeProbability, 0.25);
    EXPECT_EQ(tq::FixedText(copies[std::size_t(i)]->Surface), "");
  }
  EXPECT_DOUBLE_EQ(copies[0]->parameters.Twist, 0.6);
}

TEST_F(CopyPaste, CopyToAllWithOneTargetStillStoresTheFields) {
  copies.resize(1);
  Run(0, [&](HeadlessWindow& w) {
    w.typeText(kBranches, "4");
    host.ui.queueDriver([](HeadlessWindow& g) { g.press(kOk); });
    w.press(kCopyToAll);
    w.press(kIdCancel);
  });
  // The 4 survives Cancel because the fields are written straight into the given entry, and the
  // dialog does not roll that back.
  EXPECT_EQ(copies[0]->parameters.Branches, 4);
}

TEST_F(CopyPaste, AFailingFieldStopsCopyAndCopyToAll) {
  Run(0, [&](HeadlessWindow& w) {
    // 33 is refused, so both button presses end in a message and Copy leaves the clipboard
    // unfilled.
    w.typeText(kBranches, "33");
    w.press(kCopy);
    EXPECT_FALSE(w.isEnabled(kPaste));
    w.press(kCopyToAll);  // no groups dialog: none is queued, and none may open
    w.press(kIdCancel);
  });
  EXPECT_FALSE(tq::TheLayoutModule().clipboardHoldsCopy);
  // Just dialog 101 has opened, so the groups dialog, 110, was not reached.
  EXPECT_EQ(host.ui.opened(), (std::vector<int>{101}));
  EXPECT_EQ(host.ui.messages().size(), 2u);
}

TEST_F(CopyPaste, CopyInOneBoltPasteInAnother) {
  Run(0, [](HeadlessWindow& w) {
    w.press(kCopy);
    w.press(kIdCancel);
  });
  // Another bolt's dialog, with a target of its own.
  auto other = tq::NewTargetEntry(host.addItem(LW_ITEM_LIGHT, "Far"));
  auto otherInstance = host.newInstance();
  host.ui.queueDriver([](HeadlessWindow& w) {
    EXPECT_TRUE(w.isEnabled(kPaste));
    w.press(kPaste);
    w.press(kOk);
  });
  host.ui.queueDriver([](HeadlessWindow& g) { g.press(kOk); });
  // The instance and the target differ but the module is the same, so the clipboard filled by the
  // first dialog serves here.
  tq::TargetParametersDialog dialog(host.ui, *otherInstance, {other.get()}, 0);
  dialog.runModal();
  Expect(*other, *copies[0]);
}

}  // namespace
}  // namespace tqdialogs
