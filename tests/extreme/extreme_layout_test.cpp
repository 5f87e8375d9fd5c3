// Extreme values through the real Layout module: target parameters no dialog would accept,
// frames outside the strike-frame set and item identifiers beyond 31 bits, all as a scene
// block may hold them. Each evaluation must end quickly (the test's time limit) with an
// object file the host can load: at most 65536 points, every coordinate finite, every
// polygon on points of the file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>

#include "lwob_file.h"
#include "module_runs.h"
#include "temp_folder.h"
#include "working_directory.h"

namespace tqfault {
namespace {

// A working folder of the test's own.
class ExtremeLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    in_ = std::make_unique<tqhost::ScopedWorkingDirectory>(folder_.path());
    ASSERT_TRUE(in_->ok()) << in_->error();
  }
  void TearDown() override { in_.reset(); }

  // The object the module writes for the Source at the frame, checked to be loadable.
  tqhost::LwobObject Evaluate(LayoutRun& run, std::int32_t frame) {
    std::string file, bytes;
    EXPECT_TRUE(run.evaluate("Source", frame, file, bytes)) << "frame " << frame;
    tqhost::LwobObject object;
    std::string error;
    EXPECT_TRUE(tqhost::ReadLwob(bytes, object, error)) << "frame " << frame << ": " << error;
    EXPECT_LE(object.pointCount(), 65536u);
    for (const float v : object.points) EXPECT_TRUE(std::isfinite(v)) << "frame " << frame;
    EXPECT_TRUE(run.session->host().messageBoxes().empty());
    return object;
  }

  tqtest::TempFolder folder_;
  std::unique_ptr<tqhost::ScopedWorkingDirectory> in_;
};

struct ParameterCase {
  const char* name;
  const char* lines;  // the target's parameter lines
  bool struck;        // a bolt reaches the target (10 units away) at frame 1
};

// Names the case in test output.
void PrintTo(const ParameterCase& c, std::ostream* out) {
  *out << c.name;
}

const ParameterCase kParameterCases[] = {
    {"TwistNearTheLimitAndATinySegment", "    Twist 1.7\n    SegLen 1e-9\n", false},
    {"TwistBeyondTheLimit", "    Twist 2.5\n", false},
    {"MostBranches", "    Branches 2147483647\n", true},
    {"FewestBranches", "    Branches -2147483648\n", true},
    {"SegmentOfZero", "    SegLen 0\n", false},
    {"NegativeSegment", "    SegLen -3\n", false},
    {"SegmentNotANumber", "    SegLen nan\n", false},
    {"InfiniteSegment", "    SegLen inf\n", true},
    {"TwistNotANumber", "    Twist nan\n", false},
    {"HugeTwist", "    Twist 1e308\n", false},
    {"RadiusNotANumber", "    StrikeRadius nan\n", true},
    {"InfiniteRadius", "    StrikeRadius inf\n", true},
    {"NegativeInfiniteRadius", "    StrikeRadius -inf\n", true},
    {"NegativeRadiusBeyondTheTarget", "    StrikeRadius -20\n", true},
    {"NegativeRadiusShortOfTheTarget", "    StrikeRadius -5\n", false},
    {"RadiusWhoseSquareUnderflows", "    StrikeRadius 1e-200\n", true},
    {"HugeSeeds", "    BoltSeed 2147483647\n    BranchSeed -2147483648\n", true},
};

class ExtremeParameters : public ExtremeLayout,
                          public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(ExtremeParameters, GiveASoundObjectFile) {
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget(GetParam().lines)), error);
  ASSERT_TRUE(run) << error;
  const tqhost::LwobObject object = Evaluate(*run, 1);
  if (GetParam().struck)
    EXPECT_GT(object.pointCount(), 1u);
  else
    EXPECT_EQ(object.pointCount(), 1u);  // only the source's origin
}

std::string CaseName(const ::testing::TestParamInfo<ParameterCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, ExtremeParameters, ::testing::ValuesIn(kParameterCases),
                         CaseName);

TEST_F(ExtremeLayout, ATargetBeyondTheRangeOfTheFileIsNotStruck) {
  std::string scene = SceneWithSource(BallTarget());
  scene.replace(scene.find("Key 0 10 0 0"), 12, "Key 0 1e39 0 0");
  std::string error;
  auto run = StartLayout(scene, error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(Evaluate(*run, 1).pointCount(), 1u);
}

TEST_F(ExtremeLayout, FramesOutsideTheSetNeverStrike) {
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget()), error);
  ASSERT_TRUE(run) << error;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  EXPECT_GT(Evaluate(*run, 2007).pointCount(), 1u);  // the last frame the set has
  for (const std::int32_t frame : {-1, 2008, kMax, kMin, kMin + 1})
    EXPECT_EQ(Evaluate(*run, frame).pointCount(), 1u) << "frame " << frame;
}

TEST_F(ExtremeLayout, FrameZeroAndNegativeSeedProductsStillStrike) {
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget("    BoltSeed -7\n")), error);
  ASSERT_TRUE(run) << error;
  EXPECT_GT(Evaluate(*run, 0).pointCount(), 1u);
  EXPECT_GT(Evaluate(*run, 1).pointCount(), 1u);
}

TEST_F(ExtremeLayout, ItemIdentifiersOfThirtyTwoBitsSurviveSaveAndLoad) {
  const std::string block =
      "  Target 0x80000000\n  Target 0xFFFFFFFF\n  Target 4294967296\n  Target -2147483648\n"
      "  Target -1\n  Target 99999999999999999999\n";
  std::string error;
  auto run = StartLayout(SceneWithSource(block), error);
  ASSERT_TRUE(run) << error;
  const LWItemID source = run->id("Source");
  const std::vector<std::string> saved = run->session->saveBlock(source);
  std::vector<std::string> targets;
  for (const std::string& line : saved)
    if (line.rfind("  Target ", 0) == 0) targets.push_back(line);
  // Identifiers that do not fit 32 bits start no target; the save lists the rest as the block
  // had them (last target first, which is how loading restores the order).
  EXPECT_EQ(targets, (std::vector<std::string>{"  Target 0x80000000", "  Target 0xFFFFFFFF",
                                               "  Target 0x80000000", "  Target 0xFFFFFFFF"}));
  ASSERT_TRUE(run->session->addHandler(run->id("Ball")));
  run->session->loadBlock(run->id("Ball"), saved);
  EXPECT_EQ(run->session->saveBlock(run->id("Ball")), saved);

  // None of these items is in the scene: the first evaluation drops them without a word.
  EXPECT_EQ(Evaluate(*run, 1).pointCount(), 1u);
  for (const std::string& line : run->session->saveBlock(source))
    EXPECT_NE(line.rfind("  Target ", 0), 0u) << line;
}

}  // namespace
}  // namespace tqfault
