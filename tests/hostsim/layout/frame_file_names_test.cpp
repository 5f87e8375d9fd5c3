// The names of a render's frame files: one number of digits for the whole run, names read
// back only when they are a frame file of the stem, the frame files a folder holds, and the
// files an earlier run left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "file_io.h"
#include "frame_file_listing.h"
#include "frame_file_names.h"
#include "stale_frame_files.h"
#include "temp_folder.h"

namespace tqtest {
namespace {

TEST(FrameFileNames, OneWidthForTheWholeRun) {
  struct Case {
    std::int32_t sceneFirst, sceneLast;
    tqhost::FrameRange range;
    int digits;
  } cases[] = {
      {1, 60, {1, 60, 1}, 4},
      {1, 60, {-5, -1, 1}, 4},
      {1, 12000, {1, 100, 1}, 5},  // a slice names its frames as the whole run does
      {1, 60, {9990, 10010, 1}, 5},
      {1, 60, {9990, 10010, 100}, 4},  // the range's last frame is 9990
      {-100000, 60, {1, 2, 1}, 7},
  };
  for (const Case& c : cases) {
    tqhost::Scene scene;
    scene.firstFrame = c.sceneFirst;
    scene.lastFrame = c.sceneLast;
    EXPECT_EQ(tqhost::FrameDigits(scene, c.range), c.digits) << c.range.first;
  }
  EXPECT_EQ(tqhost::FrameFileName("Cloud", 7, 5, ".lwo"), "Cloud.00007.lwo");
  EXPECT_EQ(tqhost::FrameFileName("preview", -3, 4, ".svg"), "preview.-003.svg");
  EXPECT_EQ(tqhost::FrameFileName("Cloud", 123456, 4, ".lwo"), "Cloud.123456.lwo");
}

TEST(FrameFileNames, ReadBackOnlyFramesOfTheStem) {
  struct Case {
    const char* name;
    bool frameFile;
    std::int32_t frame;
  } cases[] = {
      {"Cloud.0007.lwo", true, 7},        {"Cloud.00012.lwo", true, 12},
      {"Cloud.-003.lwo", true, -3},       {"Cloud.007.lwo", false, 0},
      {"Cloud.0007.svg", false, 0},       {"Cloud_1.0007.lwo", false, 0},
      {"Cloud.00x7.lwo", false, 0},       {"Cloud.lwo", false, 0},
      {"Cloud.1234567890.lwo", false, 0},
  };
  for (const Case& c : cases) {
    std::int32_t frame = 0;
    EXPECT_EQ(tqhost::ParseFrameFileName(c.name, "Cloud", ".lwo", frame), c.frameFile) << c.name;
    if (c.frameFile) {
      EXPECT_EQ(frame, c.frame) << c.name;
    }
  }
}

TEST(FrameFileListing, GivesEachFrameFileOfTheStemsWithItsFrame) {
  TempFolder folder;
  for (const char* name : {"Cloud.0001.lwo", "Rain.00012.lwo", "Cloud.0002.svg", "notes.txt",
                           "Other.0003.lwo", "Cloud.7.lwo"})
    ASSERT_TRUE(tq::ReplaceFile(folder.file(name), "x", tq::FileMode::Binary));
  // A folder named like a frame file is none.
  ASSERT_TRUE(std::filesystem::create_directory(folder.file("Rain.0004.lwo")));
  std::error_code failed;
  std::vector<tqhost::FrameFile> files =
      tqhost::ListFrameFiles(folder.path(), {"Cloud", "Rain"}, ".lwo", failed);
  EXPECT_FALSE(failed);
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "Cloud.0001.lwo");
  // Compared as paths: Windows joins with either separator.
  EXPECT_EQ(std::filesystem::path(files[0].path),
            std::filesystem::path(folder.file("Cloud.0001.lwo")));
  EXPECT_EQ(files[0].stem, 0u);
  EXPECT_EQ(files[0].frame, 1);
  EXPECT_EQ(files[1].name, "Rain.00012.lwo");
  EXPECT_EQ(files[1].stem, 1u);
  EXPECT_EQ(files[1].frame, 12);

  EXPECT_TRUE(tqhost::ListFrameFiles(folder.file("none"), {"Cloud"}, ".lwo", failed).empty());
  EXPECT_EQ(failed, std::errc::no_such_file_or_directory);
}

TEST(StaleFrameFiles, ListsTheObjectsFramesThisRunWillNotRewrite) {
  TempFolder folder;
  for (const char* name :
       {"Cloud.0001.lwo", "Cloud.0003.lwo", "Cloud.0004.lwo", "Cloud.0006.lwo", "Cloud.00003.lwo",
        "Rain.0009.lwo", "Other.0009.lwo", "notes.txt", "Cloud.0009.svg"})
    ASSERT_TRUE(tq::ReplaceFile(folder.file(name), "x", tq::FileMode::Binary));
  std::string error;
  // Frames 1, 3 and 5 of Cloud and Rain, four digits.
  EXPECT_EQ(
      tqhost::StaleFrameFiles(folder.path(), {"Cloud", "Rain"}, {{1, 5, 2}}, 4, ".lwo", error),
      (std::vector<std::string>{"Cloud.00003.lwo", "Cloud.0004.lwo", "Cloud.0006.lwo",
                                "Rain.0009.lwo"}));
  EXPECT_TRUE(tqhost::StaleFrameFiles(folder.file("none"), {"Cloud"}, {{1, 5, 2}}, 4, ".lwo", error)
                  .empty());
  EXPECT_EQ(error, "");  // a missing folder holds nothing stale, and is no failure
  // Something that is not a folder cannot be looked through: said, with the reason.
  tqhost::StaleFrameFiles(folder.file("notes.txt"), {"Cloud"}, {{1, 5, 2}}, 4, ".lwo", error);
  EXPECT_NE(error.find("notes.txt: "), std::string::npos) << error;
}

}  // namespace
}  // namespace tqtest
