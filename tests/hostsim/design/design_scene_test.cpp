// A rendered scene for the designer's view: each frame holds the object files the render
// wrote, placed by their object's motion, and what is missing is named, not passed over.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "design_scene.h"
#include "file_io.h"
#include "lwob_file.h"
#include "run_program.h"
#include "surface_color.h"
#include "temp_folder.h"

namespace tqhost {
namespace {

namespace fs = std::filesystem;

// Renders three frames of the storm example with the thunderquill program and checks what
// LoadRenderedScene makes of the output folder. The object files on disk, read separately with
// ReadLwob, are the reference for the counts, positions and colours in the loaded scene. Every
// test renders into its own temporary folder, so one of them can damage a file without affecting
// the other.
class RenderedSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = tqtest::MakeTempFolder("tq-design-scene-");
    ASSERT_FALSE(folder_.empty());
    const fs::path work = fs::path(folder_) / "work";
    fs::create_directories(work);
    // The scene names its surface files from the folder above it.
    fs::create_directory_symlink(fs::path(TQ_SOURCE_DIR) / "examples", work / "examples");
    out_ = (fs::path(folder_) / "render").string();
    const tqtest::ProgramRun run = tqtest::RunProgram(
        TQ_THUNDERQUILL,
        {"render", scene_, "--frames", "1-3", "--out", out_, "--workdir", work.string()}, folder_);
    ASSERT_EQ(run.status, 0) << run.output;
  }
  void TearDown() override {
    std::error_code ignored;
    // Removing the folder takes away the examples link itself, not the source folder it points to.
    fs::remove_all(folder_, ignored);
  }

  std::string folder_, out_;
  const std::string scene_ = std::string(TQ_SOURCE_DIR) + "/examples/storm.scene";
};

TEST_F(RenderedSceneTest, EachFrameHoldsItsObjectFilesPlaced) {
  RenderedScene scene;
  std::string error;
  ASSERT_TRUE(LoadRenderedScene(scene_, out_, scene, error)) << error;
  EXPECT_EQ(scene.name, "storm.scene");
  EXPECT_EQ(scene.framesPerSecond, 24.0);
  EXPECT_TRUE(scene.notes.empty());
  ASSERT_EQ(scene.frames.size(), 3u) << "frames 1 to 3 were rendered, the rest not";
  for (const SceneFrameGeometry& f : scene.frames) {
    SCOPED_TRACE(f.frame);
    // Totals over the frame's object files, summed here to be compared with the single merged
    // geometry of that frame.
    std::size_t points = 0, edges = 0, polygons = 0;
    for (const auto& file : fs::directory_iterator(out_)) {
      const std::string name = file.path().filename().string();
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%04d.lwo", int(f.frame));
      // The suffix is nine characters, ".0002.lwo" for frame 2. Shorter names are passed over
      // first, because size() - 9 would wrap around for them.
      if (name.size() < 9 || name.compare(name.size() - 9, 9, suffix) != 0) continue;
      LwobObject object;
      std::string bytes;
      ASSERT_TRUE(tq::ReadWholeFile(file.path().string(), bytes, kMaxObjectFileBytes, error))
          << error;
      ASSERT_TRUE(ReadLwob(bytes, object, error)) << error;
      points += object.pointCount();
      // Two points make one edge; a polygon of more points is closed, so it has as many edges as
      // points. A line and a quad together count 1 + 4 = 5.
      for (const LwobPolygon& p : object.polygons) edges += p.count == 2 ? 1 : p.count;
      polygons += object.polygons.size();
    }
    EXPECT_EQ(f.lines.positions.size(), 3 * points);
    EXPECT_EQ(f.colors.size(), 3 * points);
    EXPECT_EQ(f.polygons, polygons);
    std::vector<std::string> names;
    for (const SceneItemMark& item : f.items) names.push_back(item.name);
    // The order of the items is compared too, not only their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Storm Cloud", "Seeker", "Wildcard", "Ball", "Spire",
                                               "Rod"}));
    // Each edge is a pair of point indices.
    EXPECT_EQ(f.lines.segments.size(), 2 * edges);
  }
  // On frame 1 the cloud stands at (0, 12, 0) unturned: its file's points moved up by 12.
  LwobObject cloud;
  std::string bytes;
  ASSERT_TRUE(tq::ReadWholeFile(out_ + "/Storm_Cloud.0001.lwo", bytes, kMaxObjectFileBytes, error))
      << error;
  ASSERT_TRUE(ReadLwob(bytes, cloud, error)) << error;
  // The frame must hold at least the cloud's points before they are indexed below. The cloud is
  // expected first in the frame, so its point numbers serve unchanged.
  ASSERT_GE(scene.frames[0].lines.positions.size(), cloud.points.size());
  EXPECT_EQ(scene.frames[0].items[0].position[1], 12.0f);
  // Its points wear the colour of their polygons' surface, as the previews draw them.
  for (const LwobPolygon& p : cloud.polygons) {
    // Surface numbers in a polygon start at 1, the list of chunks at 0.
    const std::string hex = SurfaceColor(cloud.surfaceChunks[std::size_t(p.surface - 1)]);
    ASSERT_FALSE(hex.empty());
    // The first character of the colour is skipped and the rest read as hexadecimal: "#ff8000"
    // gives red 255, hence 1.0, and blue 0.
    const unsigned long rgb = std::stoul(hex.substr(1), nullptr, 16);
    // Only the first point of each polygon is looked up; its red and blue values are compared.
    const std::size_t v = cloud.vertices[p.first];
    EXPECT_EQ(scene.frames[0].colors[3 * v], float((rgb >> 16) & 0xFF) / 255.0f);
    EXPECT_EQ(scene.frames[0].colors[3 * v + 2], float(rgb & 0xFF) / 255.0f);
  }
  // Every third value from index 1 is a y coordinate, so index 4, the second point's y, is raised
  // by 12. The sum is made in double and rounded to float once, since the comparison is exact.
  for (std::size_t i = 0; i < cloud.points.size(); ++i)
    ASSERT_EQ(scene.frames[0].lines.positions[i],
              float(double(cloud.points[i]) + (i % 3 == 1 ? 12.0 : 0.0)))
        << i;
}

TEST_F(RenderedSceneTest, WhatIsMissingOrDamagedIsNamed) {
  const std::string damaged = out_ + "/Storm_Cloud.0002.lwo";
  { std::ofstream(damaged, std::ios::trunc) << "not an object"; }
  RenderedScene scene;
  std::string error;
  // A damaged object file does not fail the load; it is reported in the notes.
  ASSERT_TRUE(LoadRenderedScene(scene_, out_, scene, error)) << error;
  ASSERT_FALSE(scene.notes.empty());
  EXPECT_NE(scene.notes[0].find("Storm_Cloud.0002.lwo"), std::string::npos) << scene.notes[0];

  const std::string empty = (fs::path(folder_) / "nothing").string();
  // The folder exists but holds no frames, which is an error and not an empty scene.
  fs::create_directories(empty);
  EXPECT_FALSE(LoadRenderedScene(scene_, empty, scene, error));
  EXPECT_NE(error.find("thunderquill render"), std::string::npos) << error;
  // No render at all: say which command makes one.
  EXPECT_FALSE(LoadRenderedScene(scene_, empty + "/missing", scene, error));
  EXPECT_NE(error.find("run 'thunderquill render " + scene_), std::string::npos) << error;
  EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
  EXPECT_FALSE(LoadRenderedScene(empty + "/no.scene", out_, scene, error));
  EXPECT_NE(error.find("no.scene"), std::string::npos) << error;

  // A scene render refuses, for a Name that leaves the working folder, is refused here too.
  const std::string hostile = (fs::path(folder_) / "hostile.scene").string();
  {
    // Name stands on the fourth line, which the message below must give. The render folder passed
    // with it is a good one, so the refusal comes from the scene file.
    std::ofstream(hostile) << "ThunderquillScene 1\nObject Storm Cloud\n"
                              "  Plugin ObjReplacementHandler Thunderquill\nName ../x.lwo\n"
                              "  EndPlugin\n";
  }
  EXPECT_FALSE(LoadRenderedScene(hostile, out_, scene, error));
  EXPECT_NE(error.find("hostile.scene:4: Name '../x.lwo' leaves the working folder"),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace tqhost
