// The scene an edit reads and saves: saved over only while it is still the file read, written
// through a link to the file it leads to, and kept from other runs by its folder's lock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "edited_scene_file.h"
#include "file_io.h"
#include "folder_lock.h"
#include "temp_folder.h"

namespace tqtest {
namespace {

namespace fs = std::filesystem;

const char kScene[] =
    "ThunderquillScene 1\nObject Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
    "Name a.lwo\n  EndPlugin\n";

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(tq::ReadWholeFile(path, bytes, 1u << 20)) << path;
  return bytes;
}

// Each case opens the scene, changes the file behind the edit's back and then tries to save. The
// same bytes in a new file count as a change too, so equal contents are not enough for the save to
// go ahead.
TEST(EditedScene, ASceneChangedSinceItWasReadIsNotSavedOver) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> change;  // of the scene at the path given
    bool saved;
  } cases[] = {
      {"unchanged", [](const std::string&) {}, true},
      {"replaced by another file",
       [](const std::string& p) {
         ASSERT_TRUE(tq::ReplaceFile(p, "other\n", tq::FileMode::Binary));
       },
       false},
      {"replaced by the same bytes",
       [](const std::string& p) { ASSERT_TRUE(tq::ReplaceFile(p, kScene, tq::FileMode::Binary)); },
       false},
      {"rewritten where it stands",
       [](const std::string& p) {
         // Emptied and then grown back to its old length, which fills it with zero bytes: the path
         // and the size match the file that was read, but the contents do not. The - 1 leaves out
         // the zero that ends the literal.
         fs::resize_file(p, 0);
         fs::resize_file(p, sizeof kScene - 1);
       },
       false},
      {"removed", [](const std::string& p) { fs::remove(p); }, false},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::string scene = folder.file("s.scene");
    ASSERT_TRUE(tq::ReplaceFile(scene, kScene, tq::FileMode::Binary));
    tqhost::EditedScene edited(scene, scene, "");
    std::string error;
    ASSERT_EQ(edited.open("edit", error), 0) << error;
    const std::string before = fs::exists(scene) ? Read(scene) : "";
    c.change(scene);
    // Taken after the change, since a refused save must leave what the other program wrote.
    // "(none)" stands for a missing file, so in the "removed" case a save that made the file again
    // would show.
    const std::string after = fs::exists(scene) ? Read(scene) : "(none)";
    const LWItemID cloud = edited.scene().findByName("Cloud")->id;
    EXPECT_EQ(edited.save(cloud, error), c.saved) << c.what;
    // The checks below are for a refused save; a good one has no message and may write the block
    // differently.
    if (c.saved) continue;
    EXPECT_EQ(error, scene + " changed while it was being edited; nothing saved") << c.what;
    EXPECT_EQ(fs::exists(scene) ? Read(scene) : "(none)", after) << c.what;
  }
}

// Links need rights Windows does not give every user.
#ifndef _WIN32
TEST(EditedScene, ASaveOverALinkWritesTheFileItLeadsTo) {
  TempFolder folder;
  fs::create_directory(folder.file("real"));
  // Kept in a folder of its own, so that the folder of the link and the folder of the file differ
  // and the lock check at the end can tell them apart.
  const std::string real = folder.file("real/r.scene");
  ASSERT_TRUE(tq::ReplaceFile(real, kScene, tq::FileMode::Binary));
  const std::string link = folder.file("link.scene");
  fs::create_symlink("real/r.scene", link);
  tqhost::EditedScene edited(link, link, "");
  std::string error;
  ASSERT_EQ(edited.open("edit", error), 0) << error;
  tqhost::Scene& scene = edited.scene();
  tqhost::SceneItem& cloud = *scene.find(scene.findByName("Cloud")->id);
  cloud.handlerBlock = {"Name b.lwo"};
  // One line number for each line of handlerBlock, so the two must stay the same length. The Name
  // line is the fourth line of kScene.
  cloud.handlerBlockLines = {4};
  ASSERT_TRUE(edited.save(cloud.id, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(Read(real).find("Name b.lwo\n"), std::string::npos) << Read(real);
  EXPECT_EQ(edited.savedLine("link.scene"), "saved link.scene (through the link to real/r.scene)");
  // The lock was taken beside the file written, not beside the link.
  EXPECT_FALSE(fs::exists(folder.file(tqhost::kFolderLockName)));
}

#endif

TEST(EditedScene, AFolderAnotherRunKeepsIsNotEdited) {
  TempFolder folder;
  fs::create_directory(folder.file("work"));
  const std::string scene = folder.file("s.scene");
  ASSERT_TRUE(tq::ReplaceFile(scene, kScene, tq::FileMode::Binary));
  // Once the scene's own folder is held and once the working folder: either one must be enough to
  // stop the edit.
  for (const std::string& held : {folder.path(), folder.file("work")}) {
    // Takes the lock without waiting and keeps it to the end of the pass, so that it is held while
    // open() tries.
    tqhost::FolderLock other(held, std::chrono::milliseconds(0));
    ASSERT_EQ(other.state(), tqhost::FolderLock::State::Held);
    tqhost::EditedScene edited(scene, scene, folder.file("work"));
    std::string error;
    // The edit is turned away at open(), before there is anything to save, and the message must
    // name the folder that is in use.
    EXPECT_EQ(edited.open("edit", error), 1) << held;
    EXPECT_NE(error.find(held + " is in use by another thunderquill run"), std::string::npos)
        << error;
    EXPECT_NE(error.find("nothing saved"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tqtest
