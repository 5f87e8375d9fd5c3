/*
 * Drives the strike sequence dialog through a headless window and checks which frame bits and
 * which probability reach the target. A test prepares the scene, the target and any queued
 * answers, then hands Run a driver that plays the user. The dialog edits a working copy, so checks
 * inside the driver see the window, while checks after Run see the target, which changes only on
 * OK. Random draws come from a generator held by the layout module, and some tests watch its state
 * to prove that nothing was drawn.
 */
#include <gtest/gtest.h>

#include "dialog_test_host.h"
#include "dialogs/assign_targets_template.h"
#include "dialogs/strike_frame_bits.h"
#include "dialogs/strike_sequence_dialog.h"
#include "dialogs/strike_sequence_template.h"
#include "layout_module.h"
#include "random_source.h"

namespace tqdialogs {
namespace {

using namespace tq::strike_sequence;
using tq::ui::HeadlessWindow;
using tq::ui::kControl;
using tq::ui::kIdCancel;
constexpr int kOk = tq::ui::kIdOk;

class StrikeSequence : public ::testing::Test {
 protected:
  StrikeSequence() {
    // The tests count on a new target starting with its strike bits set and a probability of 1,
    // shown as 100.
    target = tq::NewTargetEntry(host.addItem(LW_ITEM_OBJECT, "Target"));
    instance = host.newInstance();
  }
  // Runs the dialog on the target; after OK, the frames and probability are taken over.
  int Run(const std::function<void(HeadlessWindow&)>& drive) {
    // The driver has to be queued before runModal, which plays it while the window is open.
    host.ui.queueDriver(drive);
    tq::StrikeSequenceDialog dialog(host.ui, *instance, *target);
    const int result = dialog.runModal();
    if (result == kOk) {
      target->strikeFrames = dialog.working().strikeFrames;
      target->StrikeProbability = dialog.working().StrikeProbability;
    }
    return result;
  }
  // Reads the target and not the dialog, so edits show here only after a Run that ended with OK.
  bool Bit(std::int64_t f) const { return tq::StrikeBit(target->strikeFrames, f); }

  DialogTestHost host;
  std::unique_ptr<tq::BoltInstance> instance;
  tq::TargetPtr target;
};

TEST_F(StrikeSequence, ListsTheSceneFramesWithTheirState) {
  tq::SetStrikeBit(target->strikeFrames, 2, false);
  Run([](HeadlessWindow& w) {
    EXPECT_EQ(w.rowCount(kFrameList), 10);
    EXPECT_EQ(w.rowText(kFrameList, 0), "[X] 1");
    EXPECT_EQ(w.rowText(kFrameList, 1), "[  ] 2");
    EXPECT_EQ(w.text(kProbability), "100");
  });
}

TEST_F(StrikeSequence, ProbabilityShowsTruncatedAndOkStoresIt) {
  // 0.29 * 100 is 28.999999999999996 in a double, so truncation shows 28, and OK stores 28 / 100
  // although the field was never edited.
  target->StrikeProbability = 0.29;
  Run([](HeadlessWindow& w) {
    EXPECT_EQ(w.text(kProbability), "28");
    w.press(kOk);
  });
  EXPECT_DOUBLE_EQ(target->StrikeProbability, 0.28);
}

TEST_F(StrikeSequence, ProbabilityFieldIsCheckedWhenLeftAndOnOk) {
  Run([](HeadlessWindow& w) {
    w.typeText(kProbability, "  12.50 ");
    w.leaveField(kProbability);
    EXPECT_EQ(w.text(kProbability), "12.5");
    w.typeText(kProbability, "101");
    w.leaveField(kProbability);
    EXPECT_EQ(w.focus(), kProbability);
    EXPECT_TRUE(w.isTextSelected(kProbability));
    w.press(kOk);  // the field takes the focus back: the click is lost
    EXPECT_TRUE(w.isOpen());
    w.typeText(kProbability, "40");
    w.press(kOk);
  });
  EXPECT_DOUBLE_EQ(target->StrikeProbability, 0.4);
  // One message comes from leaving the field with 101, the other from pressing OK, which leaves
  // the field again.
  ASSERT_EQ(host.ui.messages().size(), 2u);
  EXPECT_EQ(host.ui.messages()[0].text, "Please enter a number between 0 and 100.");
}

TEST_F(StrikeSequence, FirstDrawsOfAFreshModuleAtHalf) {
  // A copy, so these three draws do not advance the module's own generator and the dialog gets the
  // same numbers below.
  tq::RandomSource fresh = tq::TheLayoutModule().strikeRandom;
  EXPECT_NEAR(fresh.nextUnit(0), 0.989, 0.0005);
  EXPECT_NEAR(fresh.nextUnit(0), 0.382, 0.0005);
  EXPECT_NEAR(fresh.nextUnit(0), 0.786, 0.0005);
  Run([](HeadlessWindow& w) {
    // A frame is struck when its draw lies below the probability: against 0.5, 0.989 and 0.786
    // clear frames 1 and 3, and 0.382 sets frame 2.
    w.typeText(kProbability, "50");
    w.leaveField(kProbability);
    for (int row : {0, 1, 2}) {
      w.clickRow(kFrameList, row);
      w.press(kApply);
      EXPECT_FALSE(w.isRowSelected(kFrameList, row));  // refreshed rows are not selected
    }
    EXPECT_EQ(w.rowText(kFrameList, 0), "[  ] 1");
    EXPECT_EQ(w.rowText(kFrameList, 1), "[X] 2");
    EXPECT_EQ(w.rowText(kFrameList, 2), "[  ] 3");
    w.press(kOk);
  });
  EXPECT_FALSE(Bit(1));
  EXPECT_TRUE(Bit(2));
  EXPECT_FALSE(Bit(3));
  EXPECT_TRUE(Bit(4));
  EXPECT_DOUBLE_EQ(target->StrikeProbability, 0.5);
}

TEST_F(StrikeSequence, ApplyToEverythingAsksFirst) {
  const std::uint32_t before = tq::TheLayoutModule().strikeRandom.state();
  host.ui.queueAnswer(kIdCancel);
  host.ui.queueAnswer(kOk);
  Run([&](HeadlessWindow& w) {
    // With a probability of 0 the expected rows do not depend on the numbers drawn.
    w.typeText(kProbability, "0");
    w.press(kApply);  // cancelled: nothing drawn
    EXPECT_EQ(tq::TheLayoutModule().strikeRandom.state(), before);
    EXPECT_EQ(w.rowText(kFrameList, 4), "[X] 5");
    w.press(kApply);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(w.rowText(kFrameList, r).substr(0, 3), "[  ");
    w.press(kOk);
  });
  ASSERT_EQ(host.ui.messages().size(), 2u);
  EXPECT_EQ(host.ui.messages()[0].text, "Randomize ALL frames?");
  EXPECT_EQ(host.ui.messages()[0].title, "Randomize Frames");
  EXPECT_EQ(host.ui.messages()[0].buttons, tq::ui::MessageButtons::OkCancel);
  for (int f = 1; f <= 10; ++f) EXPECT_FALSE(Bit(f));
  // "ALL" means the listed frames 1 to 10; the bits just outside the scene range keep their value.
  EXPECT_TRUE(Bit(0));
  EXPECT_TRUE(Bit(11));
}

TEST_F(StrikeSequence, SetAndClearWithAndWithoutSelection) {
  host.ui.queueAnswer(kOk);
  host.ui.queueAnswer(kIdCancel);
  host.ui.queueAnswer(kOk);
  Run([](HeadlessWindow& w) {
    w.press(kClearFrames);  // asks, OK: all listed frames cleared
    // Rows count from 0 and frames from 1 here, so rows 3 and 5 are frames 4 and 6.
    w.clickRow(kFrameList, 3);
    w.clickRow(kFrameList, 5, kControl);
    w.press(kSetFrames);
    EXPECT_EQ(w.selectedRowCount(kFrameList), 0);
    // The previous press dropped the selection, so this one applies to the whole list and has to
    // ask.
    w.press(kSetFrames);  // asks, Cancel
    w.press(kOk);
  });
  const auto& m = host.ui.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].text, "Clear all frames?");
  EXPECT_EQ(m[0].title, "Clear Frames");
  EXPECT_EQ(m[1].text, "Select all frames?");
  EXPECT_EQ(m[1].title, "Select Frames");
  for (int f = 1; f <= 10; ++f) EXPECT_EQ(Bit(f), f == 4 || f == 6) << f;
}

TEST_F(StrikeSequence, DoubleClickInvertsEverySelectedFrame) {
  tq::SetStrikeBit(target->strikeFrames, 2, false);
  Run([](HeadlessWindow& w) {
    w.clickRow(kFrameList, 0);
    w.clickRow(kFrameList, 1, kControl);
    // Control keeps the two rows already selected. Each frame flips from its own state: 1 and 3 go
    // off, 2 comes on.
    w.doubleClickRow(kFrameList, 2, kControl);
    w.press(kOk);
  });
  EXPECT_FALSE(Bit(1));
  EXPECT_TRUE(Bit(2));
  EXPECT_FALSE(Bit(3));
  EXPECT_TRUE(Bit(4));
}

TEST_F(StrikeSequence, FrameStepTwoFromFrameOne) {
  host.scene.frameStep = 2;
  Run([](HeadlessWindow& w) {
    EXPECT_EQ(w.rowCount(kFrameList), 5);
    // Frames 1, 3, 5, 7 and 9 are listed, so row 3 is 1 + 3 * 2 = 7.
    EXPECT_EQ(w.rowText(kFrameList, 3), "[X] 7");
    w.clickRow(kFrameList, 3);
    w.press(kClearFrames);
    w.press(kOk);
  });
  for (int f = 0; f <= 10; ++f) EXPECT_EQ(Bit(f), f != 7) << f;
}

TEST_F(StrikeSequence, AStepBelowOneCountsAsOne) {
  for (int step : {0, -3}) {
    host.scene.frameStep = step;
    Run([](HeadlessWindow& w) { EXPECT_EQ(w.rowCount(kFrameList), 10); });
  }
}

TEST_F(StrikeSequence, FramesWithoutABitAreListedAsNeverStruckAndNeverTouched) {
  host.scene.frameStart = -2;
  host.scene.frameEnd = 2009;
  host.ui.queueAnswer(kOk);
  host.ui.queueAnswer(kOk);
  // The whole set is kept for comparison, so a write to a wrong bit shows up even for a frame that
  // is not looked at.
  const tq::StrikeFrameSet before = target->strikeFrames;
  Run([&](HeadlessWindow& w) {
    // From -2 to 2009 makes 2009 + 2 + 1 = 2012 rows, and a row is its frame plus 2. Bits exist
    // for frames 0 to 2007, so both ends of the list have rows without one.
    ASSERT_EQ(w.rowCount(kFrameList), 2012);
    EXPECT_EQ(w.rowText(kFrameList, 0), "[  ] -2");
    EXPECT_EQ(w.rowText(kFrameList, 2), "[X] 0");
    EXPECT_EQ(w.rowText(kFrameList, 2009), "[X] 2007");
    EXPECT_EQ(w.rowText(kFrameList, 2010), "[  ] 2008");
    // Setting or drawing them changes nothing and draws nothing for them.
    w.clickRow(kFrameList, 0);
    w.clickRow(kFrameList, 2011, kControl);
    w.press(kSetFrames);
    EXPECT_EQ(w.rowText(kFrameList, 2011), "[  ] 2009");
    // Taken right before the press, so it proves that a frame without a bit does not use up a draw
    // that a later frame would get.
    const std::uint32_t state = tq::TheLayoutModule().strikeRandom.state();
    w.clickRow(kFrameList, 2010);
    w.press(kApply);
    EXPECT_EQ(tq::TheLayoutModule().strikeRandom.state(), state);
    w.press(kOk);
  });
  EXPECT_EQ(target->strikeFrames, before);
}

TEST_F(StrikeSequence, AHugeRangeIsListedUpToTheListLimit) {
  host.scene.frameStart = 0;
  host.scene.frameEnd = 2147483647;
  // Only frames 0 and 2147483647 fit. One more step would pass the 32-bit range, so the listing
  // must stop there without wrapping round.
  host.scene.frameStep = 2147483647;
  Run([](HeadlessWindow& w) { EXPECT_EQ(w.rowCount(kFrameList), 2); });
  host.scene.frameStep = 1;
  Run([](HeadlessWindow& w) { EXPECT_EQ(w.rowCount(kFrameList), tq::kMostListedFrames); });
}

TEST_F(StrikeSequence, CancelChangesNothing) {
  Run([](HeadlessWindow& w) {
    // The row changes in the working copy only; Cancel then keeps Run from taking it over.
    w.clickRow(kFrameList, 0);
    w.press(kClearFrames);
    w.press(kIdCancel);
  });
  EXPECT_TRUE(Bit(1));
}

}  // namespace
}  // namespace tqdialogs
