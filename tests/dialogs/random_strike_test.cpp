/*
 * Checks that the random strike dialog draws from the module's shared generator in an exact order.
 * A test copies the generator, lets Run work the dialog and randomise the targets, then repeats
 * the expected draws on the copy. Equal states at the end show that not one draw was added or left
 * out, so a change in the order or number of draws fails here even if the results still look
 * random.
 */
#include <gtest/gtest.h>

#include "dialog_test_host.h"
#include "dialogs/random_strike_dialog.h"
#include "dialogs/random_strike_template.h"
#include "dialogs/strike_frame_bits.h"
#include "layout_module.h"
#include "random_source.h"

namespace tqdialogs {
namespace {

using namespace tq::random_strike;
using tq::ui::HeadlessWindow;
using tq::ui::kIdCancel;
constexpr int kOk = tq::ui::kIdOk;

class RandomStrike : public ::testing::Test {
 protected:
  RandomStrike() {
    for (const char* name : {"One", "Two"})
      targets.push_back(tq::NewTargetEntry(host.addItem(LW_ITEM_OBJECT, name)));
    instance = host.newInstance();
  }
  // Runs the dialog for the selected targets (the first is the template) and, after OK,
  // the randomising action; returns the result.
  int Run(std::size_t selected, const std::function<void(HeadlessWindow&)>& drive) {
    // selected must be 1 or 2: the dialog needs a first row as its template, and the fixture has
    // two targets.
    std::vector<tq::TargetEntry*> rows;
    for (std::size_t i = 0; i < selected; ++i) rows.push_back(targets[i].get());
    host.ui.queueDriver(drive);
    tq::RandomStrikeDialog dialog(host.ui, *instance, *rows.front());
    const int result = dialog.runModal();
    if (result == kOk) dialog.randomizeTargets(rows);
    return result;
  }
  // A reference to the live generator. Assigning it to a RandomSource variable makes the copy on
  // which the expected draws are repeated.
  tq::RandomSource& Random() { return tq::TheLayoutModule().strikeRandom; }

  // Declared first and so destroyed last, after the instance and targets that were made with it.
  DialogTestHost host;
  std::unique_ptr<tq::BoltInstance> instance;
  std::vector<tq::TargetPtr> targets;
};

TEST_F(RandomStrike, OpensWithTheTemplateAndTheScene) {
  // 0.29 * 100 is 28.999999999999996 in a double, so the field shows 29 only if the value is
  // rounded and not cut off.
  targets[0]->StrikeProbability = 0.29;
  Run(1, [](HeadlessWindow& w) {
    EXPECT_EQ(w.text(kProbability), "29");
    EXPECT_EQ(w.text(kStartFrame), "1");
    EXPECT_EQ(w.text(kEndFrame), "10");
    for (int id : {kStrikeSequence, kShapeSeed, kBranchSeed}) EXPECT_TRUE(w.isChecked(id));
    EXPECT_TRUE(w.isEnabled(kProbability));
  });
}

TEST_F(RandomStrike, DrawsInOrderTemplateThenEachTargetFramesAndSeeds) {
  tq::RandomSource expected = Random();
  Run(2, [](HeadlessWindow& w) {
    w.typeText(kProbability, "50");
    w.typeText(kStartFrame, "3");
    w.typeText(kEndFrame, "6");
    w.press(kOk);
  });
  // OK draws once for each of frames 3 to 6 on the template. Those results do not last, because
  // the template is also the first row and is drawn again in the loop below. In all that makes 4 +
  // 2 * 4 unit draws and two seeds for each target.
  for (int i = 0; i < 4; ++i) expected.nextUnit(0);  // the template's first draw
  for (const auto& t : targets) {
    for (int f = 3; f <= 6; ++f)
      EXPECT_EQ(tq::StrikeBit(t->strikeFrames, f), expected.nextUnit(0) < 0.5) << f;
    EXPECT_EQ(t->parameters.BoltSeed, expected.nextInt(0));
    EXPECT_EQ(t->parameters.BranchSeed, expected.nextInt(0));
    EXPECT_DOUBLE_EQ(t->StrikeProbability, 0.5);
    // Frames 2 and 7 lie just outside the range and keep the set bits they had before.
    EXPECT_TRUE(tq::StrikeBit(t->strikeFrames, 2));
    EXPECT_TRUE(tq::StrikeBit(t->strikeFrames, 7));
  }
  EXPECT_EQ(Random().state(), expected.state());
}

TEST_F(RandomStrike, OneTargetOverTenFramesTakesTwentyDrawsAndItsSeeds) {
  struct Case {
    bool shape, branch;
    int seeds;
  };
  for (const Case c :
       {Case{true, true, 2}, Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
    tq::RandomSource expected = Random();
    // Taken anew for each case, because the cases work on the same target and an earlier one may
    // have changed its seed.
    const std::int32_t branchSeed = targets[0]->parameters.BranchSeed;
    Run(1, [&](HeadlessWindow& w) {
      w.tick(kShapeSeed, c.shape);
      w.tick(kBranchSeed, c.branch);
      w.press(kOk);
    });
    // Ten draws for the template on OK and ten for the target itself. A seed that is not ticked
    // takes no draw, so the branch seed comes right after the frames when the shape seed is off.
    for (int i = 0; i < 20; ++i) expected.nextUnit(0);
    if (c.shape) {
      EXPECT_EQ(targets[0]->parameters.BoltSeed, expected.nextInt(0));
    }
    if (c.branch) {
      EXPECT_EQ(targets[0]->parameters.BranchSeed, expected.nextInt(0));
    } else {
      EXPECT_EQ(targets[0]->parameters.BranchSeed, branchSeed);
    }
    EXPECT_EQ(Random().state(), expected.state()) << c.seeds;
  }
}

TEST_F(RandomStrike, ClearedStrikeSequenceLeavesFramesAndProbabilityButRerollsSeeds) {
  // A mixed pattern, neither empty nor full, so that clearing or filling the frames would show.
  targets[0]->strikeFrames[0] = 0x55;
  targets[1]->StrikeProbability = 0.7;
  tq::RandomSource expected = Random();
  Run(2, [](HeadlessWindow& w) {
    w.typeText(kProbability, "10");
    w.tick(kStrikeSequence, false);
    for (int id : {kProbabilityLabel, kProbability, kPercentLabel, kStartLabel, kStartFrame,
                   kEndLabel, kEndFrame})
      EXPECT_FALSE(w.isEnabled(id)) << id;
    EXPECT_EQ(w.text(kProbability), "10");  // read and written back
    w.tick(kBranchSeed, false);
    w.press(kOk);
  });
  EXPECT_EQ(targets[0]->strikeFrames[0], 0x55);
  // The 10 typed before the box was cleared is not stored.
  EXPECT_DOUBLE_EQ(targets[0]->StrikeProbability, 1.0);
  EXPECT_DOUBLE_EQ(targets[1]->StrikeProbability, 0.7);
  // No frame draws come first: with the sequence off and the branch seed off, each target takes
  // just one draw, for its shape seed.
  EXPECT_EQ(targets[0]->parameters.BoltSeed, expected.nextInt(0));
  EXPECT_EQ(targets[1]->parameters.BoltSeed, expected.nextInt(0));
  EXPECT_EQ(targets[1]->parameters.BranchSeed, 1);
  EXPECT_EQ(Random().state(), expected.state());
}

TEST_F(RandomStrike, FullAndZeroProbability) {
  // Starts empty so that full probability has to set each bit itself. The second run starts from
  // those set bits and has to clear them.
  targets[0]->strikeFrames.fill(0);
  Run(1, [](HeadlessWindow& w) { w.press(kOk); });  // 100 %
  for (int f = 1; f <= 10; ++f) EXPECT_TRUE(tq::StrikeBit(targets[0]->strikeFrames, f)) << f;
  EXPECT_FALSE(tq::StrikeBit(targets[0]->strikeFrames, 11));
  Run(1, [](HeadlessWindow& w) {
    w.typeText(kProbability, "0");
    w.press(kOk);
  });
  for (int f = 1; f <= 10; ++f) EXPECT_FALSE(tq::StrikeBit(targets[0]->strikeFrames, f)) << f;
}

TEST_F(RandomStrike, BadFieldsKeepTheDialogOpenAndChangeNothing) {
  const tq::RandomSource before = Random();
  EXPECT_EQ(Run(1,
                [](HeadlessWindow& w) {
                  w.typeText(kProbability, "100.5");
                  w.press(kOk);
                  EXPECT_TRUE(w.isOpen());
                  EXPECT_EQ(w.focus(), kProbability);
                  w.typeText(kProbability, "50");
                  w.typeText(kEndFrame, "ten");
                  w.press(kOk);
                  EXPECT_EQ(w.focus(), kEndFrame);
                  w.press(kIdCancel);
                }),
            kIdCancel);
  // The 50 was valid but the end frame beside it was not, so nothing was stored, and the refused
  // attempts took no draws.
  EXPECT_DOUBLE_EQ(targets[0]->StrikeProbability, 1.0);
  EXPECT_EQ(Random().state(), before.state());
  ASSERT_EQ(host.ui.messages().size(), 2u);
  EXPECT_EQ(host.ui.messages()[0].text, "Please enter a number between 0 and 100.");
  EXPECT_EQ(host.ui.messages()[1].text, "Please enter an integer.");
}

TEST_F(RandomStrike, RangesBeyondTheSetDrawOnlyForFramesWithABit) {
  struct Case {
    const char* start;
    const char* end;
    int draws;
  };
  // Only frames 0 to 2007 have a bit. From -5 to 3 that leaves 0, 1, 2 and 3, so 4 draws; from
  // 2000 on it leaves 2000 to 2007, so 8, even with an end too large for 32 bits. A reversed
  // range, or one wholly outside, leaves none.
  const Case cases[] = {{"-5", "3", 4},
                        {"2000", "99999999999", 8},
                        {"5", "4", 0},
                        {"-2147483648", "-1", 0},
                        {"3000", "4000", 0}};
  for (const Case& c : cases) {
    tq::RandomSource expected = Random();
    Run(1, [&](HeadlessWindow& w) {
      w.typeText(kStartFrame, c.start);
      w.typeText(kEndFrame, c.end);
      w.tick(kShapeSeed, false);
      w.tick(kBranchSeed, false);
      w.press(kOk);
    });
    // Doubled because the frames are drawn once for the template and once for the target.
    for (int i = 0; i < 2 * c.draws; ++i) expected.nextUnit(0);
    EXPECT_EQ(Random().state(), expected.state()) << c.start << " " << c.end;
  }
}

}  // namespace
}  // namespace tqdialogs
