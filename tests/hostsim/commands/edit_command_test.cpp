// "thunderquill edit" as a user runs it: a scene edited and saved must render as it did
// where nothing was changed, whatever the strike mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "run_program.h"
#include "scratch_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

namespace fs = std::filesystem;

ProgramRun Thunderquill(const std::vector<std::string>& args, const std::string& folder) {
  return RunProgram(TQ_THUNDERQUILL, args, folder);
}

void Write(const std::string& path, const std::string& text) {
  ASSERT_TRUE(tq::ReplaceFile(path, text, tq::FileMode::Binary)) << path;
}

std::string Read(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(tq::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// Every file of a folder by name, with its bytes.
std::vector<std::pair<std::string, std::string>> Files(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(folder))
    files.emplace_back(e.path().filename().string(), Read(e.path().string()));
  std::sort(files.begin(), files.end());
  return files;
}

// A source with five targets in an order that is neither sorted nor reversed, so that a
// change of order shows in every mode: One Target picks by position, Nearest breaks ties by
// position (B and D are as near), All emits the bolts in list order.
std::string SceneWithMode(int mode) {
  std::string block = "Version 1\nStrikeMode " + std::to_string(mode) + "\nName src.lwo\n";
  int seed = 3;
  for (const char* name : {"C", "A", "E", "B", "D"}) {
    block += std::string("  Target @") + name + "\n    Branches 1\n    BoltSeed " +
             std::to_string(seed) + "\n    BranchSeed " + std::to_string(seed + 1) + "\n";
    seed += 10;
  }
  block += "    Strike 0 170\nEnd\n";
  return "ThunderquillScene 1\nFirstFrame 1\nLastFrame 24\n"
         "Object Src\n  Key 1 0 0 0\n  Plugin ObjReplacementHandler Thunderquill\n" +
         block +
         "  EndPlugin\n"
         "Object A\n  Key 1 -3 0 0\n  Key 24 3 0 0\n"
         "Object B\n  Key 1 0 4 0\n"
         "Object C\n  Key 1 5 0 1\n"
         "Object D\n  Key 1 0 -4 0\n"
         "Light E\n  Key 1 2 2 2\n  Key 24 -2 2 2\n";
}

class EditCommand : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(folder_.file("work")); }

  void Render(const std::string& scene, const std::string& out) {
    const ProgramRun run = Thunderquill({"render", scene, "--workdir", "work", "--out", out},
                                        folder_.path());
    ASSERT_EQ(run.status, 0) << run.output;
  }
  void Edit(const std::string& scene, const std::string& script, const std::string& saved) {
    Write(folder_.file("script.txt"), script);
    const ProgramRun run = Thunderquill({"edit", scene, "--object", "Src", "--script",
                                         "script.txt", "--workdir", "work", "--save", saved},
                                        folder_.path());
    ASSERT_EQ(run.status, 0) << run.output;
  }

  ScratchFolder folder_;
};

TEST_F(EditCommand, ASceneSavedAndReopenedRendersTheSameInEveryStrikeMode) {
  for (int mode = 0; mode <= 2; ++mode) {
    SCOPED_TRACE("StrikeMode " + std::to_string(mode));
    Write(folder_.file("s.scene"), SceneWithMode(mode));
    Render("s.scene", "before");
    // Cancel keeps the targets as the scene gave them; the save must keep their order.
    Edit("s.scene", "dialog \"Assign Targets\"\nclose\n", "cancelled.scene");
    Render("cancelled.scene", "cancelled");
    EXPECT_EQ(Files(folder_.file("cancelled")), Files(folder_.file("before")));

    // OK hands the instance the Targets rows in their sorted order; once saved in that
    // order, reopening and confirming again changes nothing.
    Edit("s.scene", "press OK\n", "once.scene");
    Render("once.scene", "once");
    Edit("once.scene", "press OK\n", "twice.scene");
    Render("twice.scene", "twice");
    EXPECT_EQ(Read(folder_.file("twice.scene")), Read(folder_.file("once.scene")));
    EXPECT_EQ(Files(folder_.file("twice")), Files(folder_.file("once")));
    for (const char* out : {"before", "cancelled", "once", "twice"}) fs::remove_all(folder_.file(out));
  }
}

}  // namespace
}  // namespace tqtest
