// The warm-up before a slice evaluates only the frames that can change what the slice
// writes: each slice's files, and default.tqo as the module leaves it, are compared with
// those of the full warm-up (every frame before the slice), for scenes that carry state
// from frame to frame in each way the module can.
#include "slice_warm_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bolt_file.h"
#include "file_io.h"
#include "iff_bytes.h"
#include "layout_session.h"
#include "render_plan.h"
#include "scene_parser.h"
#include "temp_folder.h"
#include "working_directory.h"

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_lw.p"
#endif

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using tqhost::FrameRange;

enum class Warm { Full, Reaching, None };

struct SliceRun {
  Files files;                          // the frame files and default.tqo
  std::vector<std::int32_t> evaluated;  // the frames the warm-up evaluated
};

Files FilesIn(const std::string& folder) {
  Files files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string bytes;
    EXPECT_TRUE(tq::ReadWholeFile(entry.path().string(), bytes, 64u << 20)) << entry.path();
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

// The slice rendered in a fresh working folder holding the side files, after the warm-up.
SliceRun RenderSlice(const std::string& text, const Files& side, const FrameRange& slice,
                     Warm warm) {
  SliceRun run;
  tqtest::TempFolder folder;
  for (const auto& [name, bytes] : side)
    EXPECT_TRUE(tq::ReplaceFile(folder.file(name), bytes, tq::FileMode::Binary)) << name;
  {
    tqhost::ScopedWorkingDirectory inFolder(folder.path());
    tqhost::Scene scene;
    std::string error;
    EXPECT_TRUE(tqhost::ParseScene(text, "slice.scene", scene, error)) << error;
    auto session =
        tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
    if (!session) {
      ADD_FAILURE() << error;
      return run;
    }
    const tqhost::RenderPlan plan = tqhost::PlanRender(*session, slice);
    std::vector<std::vector<tqhost::SavedTarget>> targets;
    for (const std::vector<std::string>& block : plan.blocks)
      targets.push_back(tqhost::SavedTargets(block));
    if (warm == Warm::Full)
      run.evaluated = tqhost::AllFramesBefore(scene.firstFrame, slice.step, slice.first);
    else if (warm == Warm::Reaching)
      run.evaluated = tqhost::FramesReachingSlice(targets, scene.firstFrame, slice,
                                                  tqhost::DefaultsMayChange());
    tqhost::WarmUp(*session, plan.carriers, run.evaluated);
    fs::create_directory("out");
    (void)tqhost::RenderFrames(*session, plan, "out", 0, nullptr);
  }  // the module shuts down and writes default.tqo
  run.files = FilesIn(folder.file("out"));
  std::string defaults;
  if (tq::ReadWholeFile(folder.file("default.tqo"), defaults, 1u << 20))
    run.files["default.tqo"] = defaults;
  return run;
}

std::string Surface(const std::string& name) {
  return tqtest::Form("SURF", tqtest::Chunk("SURF", name + std::string(1, '\0')));
}

// A carrier over targets T0, T1, ... placed around it, with the given lines per target.
std::string Scene(int first, int last, const std::vector<std::string>& carriers) {
  std::string s = "ThunderquillScene 1\nFirstFrame " + std::to_string(first) + "\nLastFrame " +
                  std::to_string(last) + "\n";
  for (std::size_t i = 0; i < carriers.size(); ++i)
    s += "Object C" + std::to_string(i) + "\n  Key 0 0 " + std::to_string(10 + i) +
         " 0\n  Key 40 3 10 1\n  Plugin ObjReplacementHandler Thunderquill\nName c" +
         std::to_string(i) + ".lwo\n" + carriers[i] + "  EndPlugin\n";
  return s + "Object T0\n  Key 0 -5 0 0\n  Key 30 5 0 1\nObject T1\n  Key 0 4 -1 2\n";
}

const char kRed[] = "    Surface red.srf\n";
// Strike frames 0 to 7 only (the bytes for frames 8 on cleared).
std::string FirstEightFrames() {
  std::string s;
  for (int i = 1; i < 251; ++i) s += "    Strike " + std::to_string(i) + " 0\n";
  return s;
}

TEST(SliceWarmUp, EvaluatesOnlyFramesThatReachTheSliceAndGivesTheSameFiles) {
  tq::BoltParameters curve;
  curve.MakeCurve = 1;
  const Files surfaces{{"red.srf", Surface("Red")}, {"green.srf", Surface("Green")}};
  Files withCurve = surfaces;
  withCurve["default.tqo"] = tq::WriteBoltFile(curve);
  const std::string seeds = "    BoltSeed 7\n    BranchSeed 3\n    Branches 2\n";
  // Products that wrap past 2^31 from frame 2007 on (1070000 * 2007 > 2147483647).
  const std::string wrapping = "    BoltSeed 1070000\n    BranchSeed 3\n    Branches 2\n";
  const struct Case {
    const char* name;
    std::string scene;
    Files side;
    FrameRange slice;
    std::vector<std::int32_t> evaluated;  // by the reaching warm-up; {-1}: all before
    bool coldDiffers;                     // a slice started cold gives other files
  } cases[] = {
      {"positive seeds, surfaces",
       Scene(0, 40, {"  Target @T0\n" + seeds + kRed + "  Target @T1\n" + seeds + kRed}),
       surfaces,
       {30, 34, 1},
       {},
       false},
      {"one target mode, positive seeds",
       Scene(1, 40, {"StrikeMode 2\n  Target @T0\n" + seeds + "  Target @T1\n" + seeds}),
       {},
       {20, 25, 1},
       {},
       false},
      {"seed 0",
       Scene(0, 20, {"  Target @T0\n    BoltSeed 0\n    Branches 2\n" + std::string(kRed)}),
       surfaces,
       {12, 14, 1},
       {-1},
       true},
      {"frame 0 in the slice, negative frames before it",
       Scene(-3, 5, {"  Target @T0\n" + seeds}),
       {},
       {0, 3, 1},
       {},
       false},
      {"wrapping product in the slice",
       Scene(2000, 2009, {"  Target @T0\n" + wrapping}),
       {},
       {2007, 2009, 1},
       {-1},
       true},
      {"wrapping product after the slice",
       Scene(2000, 2009, {"  Target @T0\n" + wrapping}),
       {},
       {2004, 2006, 1},
       {},
       false},
      {"past the strike frames",
       Scene(2000, 2015, {"  Target @T0\n    BoltSeed -4\n"}),
       {},
       {2010, 2015, 1},
       {},
       false},
      {"bare target wears the surface of frames 0 to 7",
       Scene(0, 30,
             {"  Target @T0\n" + seeds + "  Target @T1\n" + seeds + kRed + FirstEightFrames()}),
       surfaces,
       {20, 22, 1},
       {0, 1, 2, 3, 4, 5, 6, 7},
       true},
      {"several carriers share the surface",
       Scene(0, 30,
             {"  Target @T1\n" + seeds + "    Surface green.srf\n" + FirstEightFrames(),
              "  Target @T0\n" + seeds}),
       surfaces,
       {12, 16, 2},
       {0, 2, 4, 6},
       true},
      {"default.tqo with a curve flag, no strike in the slice",
       Scene(0, 12, {"  Target @T0\n" + seeds + kRed + FirstEightFrames()}),
       withCurve,
       {10, 12, 1},
       {0, 1, 2, 3, 4, 5, 6, 7},
       true},
      {"default.tqo with a curve flag, strikes in the slice",
       Scene(0, 12, {"  Target @T0\n" + seeds + kRed}),
       withCurve,
       {10, 12, 1},
       {-1},
       false},
      {"seed 0, strike frames from 24 on",
       Scene(0, 30,
             {"  Target @T0\n    BoltSeed 0\n    Strike 0 0\n    Strike 1 0\n    Strike 2 0\n"}),
       {},
       {26, 28, 1},
       {24, 25},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SliceRun full = RenderSlice(c.scene, c.side, c.slice, Warm::Full);
    const SliceRun reaching = RenderSlice(c.scene, c.side, c.slice, Warm::Reaching);
    ASSERT_FALSE(full.files.empty());
    EXPECT_TRUE(full.files == reaching.files);
    EXPECT_EQ(reaching.evaluated,
              c.evaluated == std::vector<std::int32_t>{-1} ? full.evaluated : c.evaluated);
    EXPECT_EQ(RenderSlice(c.scene, c.side, c.slice, Warm::None).files != full.files, c.coldDiffers);
  }
}

// The saved block is read as the module wrote it: a surface of blanks only is still one the
// module loads (as "Default"), so its strikes set the surface a bare target wears.
TEST(SliceWarmUp, ReadsSeedsFramesAndSurfacesFromTheSavedBlock) {
  const std::vector<std::string> block = {"Version 1",
                                          "StrikeMode 0",
                                          "Name tquill.lwo",
                                          "  Target 0x10000002",
                                          "    BoltSeed 0",
                                          "    BranchSeed -5",
                                          "    Surface   ",
                                          "    Strike 1 0",
                                          "  Target 0x10000003",
                                          "    BoltSeed 4",
                                          "    BranchSeed 2147483647",
                                          "    Surface ",
                                          "    Strike 250 3",
                                          "End"};
  const std::vector<tqhost::SavedTarget> targets = tqhost::SavedTargets(block);
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].item, 0x10000002u);
  EXPECT_EQ(targets[0].boltSeed, 0);
  EXPECT_EQ(targets[0].branchSeed, -5);
  EXPECT_TRUE(targets[0].setsSurface);
  EXPECT_EQ(targets[0].surface, "");
  EXPECT_FALSE(targets[1].setsSurface);
  EXPECT_EQ(targets[1].branchSeed, 2147483647);
  EXPECT_TRUE(targets[0].mayStrike(7));
  EXPECT_FALSE(targets[0].mayStrike(8));
  EXPECT_FALSE(targets[0].mayStrike(15));
  EXPECT_TRUE(targets[0].mayStrike(16));
  EXPECT_TRUE(targets[1].mayStrike(2001));
  EXPECT_FALSE(targets[1].mayStrike(2002));
  EXPECT_FALSE(targets[1].mayStrike(2008));
  EXPECT_FALSE(targets[1].mayStrike(-1));

  // With positive seeds the blank surface's strike frames before the slice are needed, as
  // the bare target, which may be struck in it, wears what they set; with the first
  // target's seeds of 0 in the slice, every frame before it on which a strike may happen.
  tqhost::SavedTarget dressed = targets[0], bare = targets[1];
  dressed.boltSeed = dressed.branchSeed = 5;
  bare.branchSeed = 3;
  EXPECT_EQ(tqhost::FramesReachingSlice({{dressed}, {bare}}, 0, {18, 20, 1}, false),
            (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 16, 17}));
  EXPECT_EQ(tqhost::FramesReachingSlice({{targets[0]}, {bare}}, 0, {18, 20, 1}, false).size(), 18u);
  // Frames before 0 never strike; a slice with nothing to carry over needs none, unless
  // default.tqo holds a curve flag that a strike would clear.
  EXPECT_EQ(tqhost::FramesReachingSlice({{targets[0]}, {bare}}, -2, {0, 2, 1}, false),
            (std::vector<std::int32_t>{}));
  EXPECT_EQ(tqhost::FramesReachingSlice({{bare}}, 0, {3, 4, 1}, false),
            (std::vector<std::int32_t>{}));
  EXPECT_EQ(tqhost::FramesReachingSlice({{bare}}, 0, {3, 4, 1}, true),
            (std::vector<std::int32_t>{0, 1, 2}));
}

}  // namespace
