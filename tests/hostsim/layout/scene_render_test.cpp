// The render's placement of the module's object files: every frame's file but the last is
// moved into the output folder (the module writes its file anew each frame), the last stays
// in the working folder too; and a frame the module then writes nothing for is told apart
// from a missing file, with why its folder took nothing.
#include "scene_render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layout_session.h"
#include "render_plan.h"
#include "scene_parser.h"
#include "temp_folder.h"
#include "working_directory.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_lw.p"
#endif

namespace {

namespace fs = std::filesystem;

const char kScene[] =
    "ThunderquillScene 1\nFirstFrame 1\nLastFrame 3\n"
    "Object Cloud\n  Key 0 0 10 0\n  Plugin ObjReplacementHandler Thunderquill\nName c.lwo\n"
    "  Target @Ball\n  EndPlugin\nObject Ball\n  Key 0 0 4 0\n";

// Frames 1 to 3 rendered into out of a working folder; after (if given) runs after each
// frame file is placed.
tqhost::RenderResult RenderIn(const std::string& folder, const tqhost::FrameObserver& after = {}) {
  tqhost::ScopedWorkingDirectory in(folder);
  tqhost::Scene scene;
  std::string error;
  EXPECT_TRUE(tqhost::ParseScene(kScene, "s.scene", scene, error)) << error;
  auto session =
      tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
  if (!session) {
    ADD_FAILURE() << error;
    return {};
  }
  const tqhost::RenderPlan plan = tqhost::PlanRender(*session, {1, 3, 1});
  fs::create_directory("out");
  return tqhost::RenderFrames(*session, plan, "out", 0, nullptr, after);
}

TEST(RenderFrames, FilesAreMovedOutButTheLastStaysInTheWorkingFolder) {
  tqtest::TempFolder folder;
  const tqhost::RenderResult result = RenderIn(folder.path());
  EXPECT_TRUE(result.problems.empty()) << result.problems.front();
  EXPECT_EQ(result.files, 3u);
  for (const char* frame : {"0001", "0002", "0003"})
    EXPECT_TRUE(fs::is_regular_file(folder.file("out/Cloud." + std::string(frame) + ".lwo")));
  ASSERT_TRUE(fs::is_regular_file(folder.file("c.lwo")));
  EXPECT_TRUE(fs::equivalent(folder.file("c.lwo"), folder.file("out/Cloud.0003.lwo")));
}

#ifndef _WIN32
TEST(RenderFrames, AFrameTheModuleWritesNothingForIsToldWithWhy) {
  if (geteuid() == 0) GTEST_SKIP() << "a folder cannot be kept from root";
  tqtest::TempFolder folder;
  const std::string work = folder.path();
  // After the first frame the working folder takes no more files.
  const tqhost::RenderResult result =
      RenderIn(work, [&](std::int32_t frame, std::size_t, const tqhost::LwobChunks&,
                         const tqhost::BoltCensus&, const std::string&) {
        if (frame == 1) chmod(work.c_str(), 0555);
      });
  chmod(work.c_str(), 0755);
  EXPECT_EQ(result.files, 1u);
  ASSERT_EQ(result.problems.size(), 2u);
  for (const std::string& problem : result.problems)
    EXPECT_NE(problem.find("the module named c.lwo, which cannot be taken: it was not written "
                           "for this frame (nothing stands there since the earlier frame's file "
                           "was taken), as its folder cannot be written: Permission denied"),
              std::string::npos)
        << problem;
}
#endif

}  // namespace
