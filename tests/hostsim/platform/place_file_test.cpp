// Placing the module's object file under the render's output name: a second name of the same
// file where links work, the file itself moved there when it need not stay, a copy of the
// bytes read where neither can be done, and never a partial file, a leftover temporary name or
// a folder replaced.
#include "place_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_io.h"
#include "temp_folder.h"

namespace tqhost {
namespace {

namespace fs = std::filesystem;

class PlaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tqtest::MakeTempFolder("tq_place_file_");
    ASSERT_FALSE(root_.empty());
    fs::create_directory(file("out"));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string file(const std::string& name) const { return (fs::path(root_) / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(tq::ReplaceFile(path, bytes, tq::FileMode::Binary)) << path;
  }
  static std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(tq::ReadWholeFile(path, bytes, 64u << 20)) << path;
    return bytes;
  }

  std::string root_;
};

TEST_F(PlaceFileTest, PlacesTheFileWithoutLeavingATemporaryName) {
  enum class Before { Nothing, AFile, AnInterruptedLink };
  for (const Before before : {Before::Nothing, Before::AFile, Before::AnInterruptedLink}) {
    const std::string from = file("work.lwo");
    const std::string to = file("out/Src.0001.lwo");
    Write(from, "frame one");
    if (before == Before::AFile) Write(to, "an earlier render");
    if (before == Before::AnInterruptedLink) Write(to + kPlaceSuffix, "left by a stopped run");
    std::string why;
    const Placement placed = PlaceFile(from, to, "frame one", why);
#ifdef _WIN32
    EXPECT_NE(placed, Placement::Failed) << why;
#else
    EXPECT_EQ(placed, Placement::Linked) << why;
    EXPECT_TRUE(fs::equivalent(from, to));
#endif
    EXPECT_EQ(Read(to), "frame one");
    EXPECT_FALSE(fs::exists(to + kPlaceSuffix));
    fs::remove(to);
  }
}

// The module writes its next frame by renaming a new file over its name: what was placed
// keeps the frame it was placed for.
TEST_F(PlaceFileTest, APlacedFileKeepsItsBytesWhenTheSourceIsReplaced) {
  const std::string from = file("work.lwo");
  Write(from, "frame one");
  std::string why;
  ASSERT_NE(PlaceFile(from, file("out/a.lwo"), "frame one", why), Placement::Failed) << why;
  Write(from, "frame two, longer");
  ASSERT_NE(PlaceFile(from, file("out/b.lwo"), "frame two, longer", why), Placement::Failed);
  EXPECT_EQ(Read(file("out/a.lwo")), "frame one");
  EXPECT_EQ(Read(file("out/b.lwo")), "frame two, longer");
}

TEST_F(PlaceFileTest, WhereNoLinkCanBeMadeTheBytesAreWritten) {
  // No file at from to link: the bytes the caller read are what lands.
  std::string why;
  EXPECT_EQ(PlaceFile(file("gone.lwo"), file("out/a.lwo"), "read before", why), Placement::Copied)
      << why;
  EXPECT_EQ(Read(file("out/a.lwo")), "read before");
  EXPECT_FALSE(fs::exists(file("out/a.lwo") + kPlaceSuffix));
}

// A file its writer makes anew for the next frame need not stay: it is moved, in one call,
// over whatever file stood at the output name.
TEST_F(PlaceFileTest, AMovedFileLeavesItsNameAndReplacesTheEarlierOne) {
  const std::string from = file("work.lwo");
  const std::string to = file("out/Src.0001.lwo");
  Write(from, "frame one");
  Write(to, "an earlier render");
  std::string why;
  EXPECT_EQ(PlaceFile(from, to, "frame one", why, Source::Move), Placement::Moved) << why;
  EXPECT_EQ(Read(to), "frame one");
  EXPECT_FALSE(fs::exists(from));
  EXPECT_FALSE(fs::exists(to + kPlaceSuffix));
}

TEST_F(PlaceFileTest, AFolderAtTheNameIsLeftAloneWithTheReason) {
  for (const Source source : {Source::Keep, Source::Move}) {
    const std::string from = file("work.lwo");
    Write(from, "frame one");
    fs::create_directory(file("out/a.lwo"));
    std::string why;
    EXPECT_EQ(PlaceFile(from, file("out/a.lwo"), "frame one", why, source), Placement::Failed);
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(file("out/a.lwo")));
    EXPECT_FALSE(fs::exists(file("out/a.lwo") + kPlaceSuffix));
    EXPECT_EQ(Read(from), "frame one");
  }
}

TEST_F(PlaceFileTest, TheSameNameIsAlreadyPlaced) {
  const std::string from = file("out/a.lwo");
  Write(from, "frame one");
  std::string why;
  EXPECT_NE(PlaceFile(from, file("out/./a.lwo"), "frame one", why), Placement::Failed) << why;
  EXPECT_EQ(Read(from), "frame one");
  EXPECT_FALSE(fs::exists(from + kPlaceSuffix));
}

// Names that differ only in case: one file where case is ignored, two where it is not; either
// way the output name ends up holding the module's bytes.
TEST_F(PlaceFileTest, ANameDifferingOnlyInCaseIsPlacedUnlessItIsTheSameFile) {
  const std::string from = file("out/Frame.lwo");
  const std::string to = file("out/frame.lwo");
  Write(from, "frame one");
  std::string why;
  EXPECT_NE(PlaceFile(from, to, "frame one", why), Placement::Failed) << why;
  EXPECT_EQ(Read(to), "frame one");
  EXPECT_EQ(Read(from), "frame one");
  EXPECT_FALSE(fs::exists(to + kPlaceSuffix));
}

}  // namespace
}  // namespace tqhost
