// What a working folder of its own is given, planned without writing and then put in place:
// each file it lacks from the start folder, else the scene's; sources that cannot be copied
// (not a file, past their bound) warned of; names read once, in the module's order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "file_io.h"
#include "scene_parser.h"
#include "temp_folder.h"
#include "work_folder_supply.h"

namespace tqtest {
namespace {

namespace fs = std::filesystem;

// Builds start, scene and working folders in a temporary folder, plans the copies from a parsed
// scene, then carries the plan out and checks both the plan and the disk. This helper makes parent
// folders first, so a nested name such as shot/a/b.srf needs no setup. Its ASSERT ends only the
// helper, not the calling test.
void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(tq::ReplaceFile(path, bytes, tq::FileMode::Binary)) << path;
}

// Work and shot get a real path and a short name for messages; start gets only a path, and
// messages show it as "." instead.
tqhost::SupplyFolders Folders(const TempFolder& top) {
  return {top.file("work"), "work", top.file("start"), top.file("shot"), "shot"};
}

// The given lines land inside the target's block. The Surface line after End must not count as a
// name to supply.
tqhost::Scene SceneNaming(const std::string& surfaces) {
  tqhost::Scene scene;
  std::string error;
  const std::string text =
      "ThunderquillScene 1\nObject Cloud\n"
      "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n" +
      surfaces + "End\n    Surface after_end.srf\n  EndPlugin\nObject Ball\n";
  EXPECT_TRUE(tqhost::ParseScene(text, "s.scene", scene, error)) << error;
  return scene;
}

TEST(WorkFolderSupply, EachMissingFileComesOnceFromTheStartFolderElseTheScenes) {
  TempFolder top;
  fs::create_directory(top.file("work"));
  Write(top.file("start/default.tqo"), "start defaults");
  Write(top.file("shot/default.tqo"), "shot defaults");
  Write(top.file("shot/default.tgt"), "shot settings");
  Write(top.file("shot/a/b.srf"), "FORM");
  // This file exists so that reading past End would show up as a fourth copy.
  Write(top.file("start/after_end.srf"), "FORM");
  Write(top.file("work/here.srf"), "FORM");
  Write(top.file("start/here.srf"), "FORM");
  const tqhost::SupplyFolders folders = Folders(top);
  // The repeated a/b.srf, once with trailing blanks, must give one copy; here.srf is already in
  // work, and none.srf, found in neither folder, gives neither copy nor warning.
  const tqhost::WorkFolderSupply supply = tqhost::PlanWorkFolderSupply(
      SceneNaming("    Surface a/b.srf  \n    Surface here.srf\n    Surface a/b.srf\n"
                  "    Surface none.srf\n"),
      folders);
  EXPECT_TRUE(supply.warnings.empty());
  ASSERT_EQ(supply.copies.size(), 3u);
  EXPECT_EQ(supply.copies[0].name, "default.tqo");
  EXPECT_EQ(supply.copies[0].bytes, "start defaults");
  EXPECT_EQ(supply.copies[1].name, "default.tgt");
  EXPECT_EQ(supply.copies[1].bytes, "shot settings");
  EXPECT_EQ(supply.copies[2].name, "a/b.srf");
  EXPECT_EQ(tqhost::SupplyNote(supply, folders),
            "copied into work from .: default.tqo; from shot: default.tgt, a/b.srf");
  // Nothing is written before SupplyWorkFolder.
  EXPECT_FALSE(fs::exists(top.file("work/default.tqo")));
  std::string error;
  ASSERT_TRUE(tqhost::SupplyWorkFolder(supply, folders, error)) << error;
  std::string bytes;
  // Nothing in the test made work/a, so SupplyWorkFolder has to create it.
  ASSERT_TRUE(tq::ReadWholeFile(top.file("work/a/b.srf"), bytes, 100));
  EXPECT_EQ(bytes, "FORM");
  // Something that appeared at a name meanwhile is left as it is, and the run told.
  ASSERT_TRUE(tq::ReplaceFile(top.file("work/default.tqo"), "mine", tq::FileMode::Binary));
  fs::remove(top.file("work/default.tgt"));
  // The same plan is run again, now stale: default.tqo is its first copy, so that is the name the
  // error gives.
  EXPECT_FALSE(tqhost::SupplyWorkFolder(supply, folders, error));
  EXPECT_NE(error.find("cannot copy ./default.tqo into the working folder work: something else "
                       "appeared at that name meanwhile"),
            std::string::npos)
      << error;
  ASSERT_TRUE(tq::ReadWholeFile(top.file("work/default.tqo"), bytes, 100));
  EXPECT_EQ(bytes, "mine");
}

TEST(WorkFolderSupply, SourcesThatCannotBeCopiedAreWarnedOf) {
  TempFolder top;
  fs::create_directory(top.file("work"));
  // 65537 bytes, one more than 64 KiB, is already refused.
  Write(top.file("start/default.tgt"), std::string((64u << 10) + 1, 'x'));
  fs::create_directories(top.file("start/dir.srf"));
#ifndef _WIN32
  // No writer ever opens this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(top.file("start/fifo.srf").c_str(), 0600), 0);
#endif
  const tqhost::WorkFolderSupply supply = tqhost::PlanWorkFolderSupply(
      SceneNaming("    Surface dir.srf\n    Surface fifo.srf\n"), Folders(top));
  EXPECT_TRUE(supply.copies.empty());
  std::string found;
  // Joined into one string, so the checks don't depend on the order of the warnings.
  for (const tqhost::HostWarning& w : supply.warnings) found += tqhost::FormatHostWarning(w) + "\n";
  EXPECT_NE(found.find("./default.tgt: warning: not copied into work: cannot be read ("),
            std::string::npos)
      << found;
  EXPECT_NE(found.find("./dir.srf: warning: not copied into work: it is a folder, not a file"),
            std::string::npos)
      << found;
#ifndef _WIN32
  EXPECT_NE(found.find("./fifo.srf: warning: not copied into work: it is a FIFO, not a file"),
            std::string::npos)
      << found;
#endif
}

}  // namespace
}  // namespace tqtest
