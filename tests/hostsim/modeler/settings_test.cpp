// What the real module keeps between runs and across loads: random seeds, corrected
// settings, and the point limit that discards a run but keeps its settings.
#include <gtest/gtest.h>

#include "module_fixture.h"

namespace tqtest {
namespace {

const std::vector<Point> kTwoPoints = {{0, 0, 0}, {10, 0, 0}};

class Settings : public ModuleFixture {};

TEST_F(Settings, RandomSeedsFollowTheRuntimeSequenceAndRestartAfterAReload) {
  const auto seq = RuntimeRandSequence(4);
  ASSERT_EQ(seq[0], 41);

  RunBolt(kTwoPoints, Answers({}));  // both random options are on by default
  auto second = RunBolt(kTwoPoints, Answers({}));
  EXPECT_EQ(ShownInt(*second, "Shape Seed"), seq[0]);
  EXPECT_EQ(ShownInt(*second, "Branch Seed"), seq[1]);
  auto third = Peek();
  EXPECT_EQ(ShownInt(*third, "Shape Seed"), seq[2]);
  EXPECT_EQ(ShownInt(*third, "Branch Seed"), seq[3]);

  const tq::BoltParameters saved = SavedDefaults();  // dlclose
  EXPECT_EQ(saved.BoltSeed, seq[2]);
  EXPECT_EQ(saved.BranchSeed, seq[3]);

  Load();  // dlopen again: the file's seeds are shown, the sequence starts over
  auto reloaded = RunBolt(kTwoPoints, Answers({}));
  EXPECT_EQ(ShownInt(*reloaded, "Shape Seed"), seq[2]);
  EXPECT_EQ(ShownInt(*reloaded, "Branch Seed"), seq[3]);
  auto after = Peek();
  EXPECT_EQ(ShownInt(*after, "Shape Seed"), seq[0]);
  EXPECT_EQ(ShownInt(*after, "Branch Seed"), seq[1]);
}

TEST_F(Settings, OnlyTheChosenSeedIsDrawn) {
  RunBolt(kTwoPoints, Answers({{"Random Shape Seed", "0"}, {"Shape Seed", "77"}}));
  auto shown = Peek();
  EXPECT_EQ(ShownInt(*shown, "Shape Seed"), 77);
  EXPECT_EQ(ShownInt(*shown, "Branch Seed"), 41);  // the first draw went to the branch seed
  EXPECT_EQ(ShownInt(*shown, "Random Shape Seed"), 0);
}

TEST_F(Settings, CorrectionsAreStoredAndShownNextTime) {
  struct Case {
    const char* label;
    const char* value;
    const char* shownLabel;
    double shown;
  };
  const Case cases[] = {
      {kTwistLabel, "1.2", kTwistLabel, 1.2},  {kTwistLabel, "2.0", kTwistLabel, 1.4},
      {kTwistLabel, "-0.5", kTwistLabel, 0.0}, {"Branches", "-3", "Branches", 0},
      {"Branches", "7", "Branches", 7},
  };
  for (const Case& c : cases) {
    RunBolt(kTwoPoints, Answers({{"Branches", "0"}, {c.label, c.value}}));
    auto shown = Peek();
    if (std::string(c.shownLabel) == "Branches") {
      EXPECT_EQ(ShownInt(*shown, c.shownLabel), int(c.shown)) << c.value;
    } else {
      EXPECT_DOUBLE_EQ(ShownReal(*shown, c.shownLabel), c.shown) << c.value;
    }
  }
}

TEST_F(Settings, ZeroSegmentLengthIsStoredAsTheSmallestLength) {
  auto host = RunBolt(kTwoPoints, Answers({{"Segment Length", "0"}}));
  // A bolt of 10 / 0.00001 segments is far beyond the point limit.
  ASSERT_EQ(host->messages().messages().size(), 1u);
  EXPECT_EQ(host->messages().messages()[0].line1, "Object exceeds LightWave's point limit!");
  const tq::BoltParameters saved = SavedDefaults();
  EXPECT_EQ(saved.SegmentLimit, 0);
  EXPECT_NEAR(saved.SegLen, 0.00001, 1e-12);
}

TEST_F(Settings, LevelModeStoresTheLevelAsTheSegmentLength) {
  RunBolt(kTwoPoints, Answers({{"Segment Limit", "Level"}, {"Subdivide Level", "3"}}));
  auto shown = Peek();
  EXPECT_EQ(ShownInt(*shown, "Segment Limit"), 1);
  EXPECT_EQ(ShownInt(*shown, "Subdivide Level"), 3);
  const tq::BoltParameters saved = SavedDefaults();
  EXPECT_EQ(saved.SegmentLimit, 1);
  EXPECT_EQ(saved.SegLen, 3.0);
}

TEST_F(Settings, PanelOnlySettingsLastWhileTheModuleIsLoaded) {
  RunBolt(kTwoPoints, Answers({{"Sides", "6"}, {"End Radius", "0.25"}, {"Segment Length", "2"}}));
  auto shown = Peek();
  EXPECT_EQ(ShownInt(*shown, "Sides"), 6);
  EXPECT_EQ(ShownReal(*shown, "End Radius"), 0.25);
  EXPECT_EQ(ShownReal(*shown, "Segment Length"), 2.0);
  Unload();
  Load();
  auto fresh = Peek();
  EXPECT_EQ(ShownInt(*fresh, "Sides"), 1);
  EXPECT_EQ(ShownReal(*fresh, "End Radius"), 1.0);
  EXPECT_EQ(ShownReal(*fresh, "Segment Length"), 1.0);
}

// Two control points at level L make a chain of 2^L + 1 nodes; each becomes a ring.
struct LimitCase {
  std::vector<Point> points;
  const char* level;
  const char* sides;
  bool kept;
};

TEST_F(Settings, RunsReachingThePointLimitAreDiscardedButKeepTheirSettings) {
  const LimitCase cases[] = {
      {kTwoPoints, "8", "255", false},  // 257 * 255 = 65535
      {kTwoPoints, "10", "64", false},  // 1025 * 64
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}},
       "0",
       "9362",
       true},  // 7 * 9362 = 65534
  };
  for (const LimitCase& c : cases) {
    auto host = RunBolt(c.points, Answers({{"Segment Limit", "Level"},
                                           {"Subdivide Level", c.level},
                                           {"Sides", c.sides},
                                           {"Random Shape Seed", "0"},
                                           {"Shape Seed", "9"}}));
    const tqhost::Mesh& mesh = host->mesh();
    ASSERT_EQ(host->edits().size(), 1u);
    const auto& messages = host->messages().messages();
    if (c.kept) {
      EXPECT_EQ(mesh.points.size(), c.points.size() + 65534u);
      EXPECT_EQ(host->edits()[0]->endCode(), 0);
      EXPECT_TRUE(messages.empty());
      continue;
    }
    EXPECT_EQ(mesh.points.size(), c.points.size()) << c.sides;
    EXPECT_TRUE(mesh.polygons.empty());
    EXPECT_EQ(host->edits()[0]->endCode(), EDERR_USERABORT);
    EXPECT_EQ(host->edits()[0]->selectFlags(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line1, "Object exceeds LightWave's point limit!");
    EXPECT_EQ(messages[0].line2, "Simplify parameters and try again.");
    EXPECT_TRUE(messages[0].whileAcquired);
    EXPECT_EQ(host->messages().releases(), 1);
  }
  // The settings of the last discarded run were saved with its points.
  auto host = RunBolt(kTwoPoints, Answers({{"Segment Limit", "Level"},
                                           {"Subdivide Level", "10"},
                                           {"Sides", "64"},
                                           {kTwistLabel, "0.45"}}));
  EXPECT_EQ(host->edits()[0]->endCode(), EDERR_USERABORT);
  const tq::BoltParameters saved = SavedDefaults();
  EXPECT_EQ(saved.SegmentLimit, 1);
  EXPECT_EQ(saved.SegLen, 10.0);
  EXPECT_DOUBLE_EQ(saved.Twist, 0.45);
  ASSERT_EQ(saved.controlPoints.count(), 2);
  EXPECT_EQ(saved.controlPoints.get(1).x, 10.0);
}

}  // namespace
}  // namespace tqtest
