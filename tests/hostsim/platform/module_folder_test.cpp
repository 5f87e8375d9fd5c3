// Where the replacement host looks for a module, and that a folder the user names is the only
// place looked in.
#include "module_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace tqhost {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh root with four subfolders: bin plays the program's own folder, lib the
// install layout, and mine and empty are folders a user might name. Nothing in the real install is
// looked at.
class ModuleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tqtest::MakeTempFolder("tq_module_folder_");
    ASSERT_FALSE(root_.empty());
    for (const char* f : {"bin", "lib", "mine", "empty"}) fs::create_directory(folder(f));
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  std::string folder(const std::string& name) const { return (fs::path(root_) / name).string(); }
  // The content is plain text, not a loadable module, so these tests cover the search and not the
  // loading. The temporary stream closes at the end of the statement, so the file is complete
  // before any search.
  void put(const std::string& name) const {
    std::ofstream(fs::path(root_) / name / "zarqi_lw.p") << "module";
  }

  std::string root_;
};

TEST_F(ModuleFolderTest, FirstFolderHoldingTheModuleIsUsedAndNamed) {
  struct Case {
    const char* what;
    std::vector<const char*> holding;  // folders holding the module
    const char* requested;             // "" for none
    const char* folder;                // expected folder, "" for not found
    const char* source;
    std::vector<const char*> searched;
  };
  const Case cases[] = {
      {"beside the program first", {"bin", "lib"}, "", "bin", "beside the program", {"bin"}},
      {"then the install layout", {"lib"}, "", "lib", "install layout", {"bin", "lib"}},
      {"neither", {}, "", "", "", {"bin", "lib"}},
      {"a named folder wins over beside",
       {"bin", "mine"},
       "mine",
       "mine",
       "THUNDERQUILL_MODULES",
       {"mine"}},
      // A named folder without the module must not quietly load the copy beside the program.
      {"a named folder is the only place", {"bin", "lib"}, "empty", "", "", {"empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one set of folders, so copies put there by the case before are removed
    // first. Removing a file that is not there is no error.
    for (const char* f : {"bin", "lib", "mine", "empty"})
      fs::remove(fs::path(folder(f)) / "zarqi_lw.p");
    for (const char* f : c.holding) put(f);
    // With no folder requested the field must stay empty: folder("") would give the root's own
    // path, which counts as a named folder.
    ModuleSearch search{*c.requested ? folder(c.requested) : "", folder("bin"), folder("lib")};
    ModuleLocation location;
    std::string error;
    const bool found = LocateModule("zarqi_lw.p", search, location, error);
    std::vector<std::string> searched;
    for (const char* f : c.searched) searched.push_back(folder(f));
    // Checked for hits and failures alike. The list ends at the first hit: in the first case lib
    // holds a copy too, yet only bin is listed.
    EXPECT_EQ(location.searched, searched);
    if (!*c.folder) {
      EXPECT_FALSE(found);
      EXPECT_TRUE(location.path.empty());
      for (const std::string& s : searched) EXPECT_NE(error.find(s), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(location.folder, folder(c.folder));
    EXPECT_EQ(location.source, c.source);
    EXPECT_EQ(fs::path(location.path), fs::path(folder(c.folder)) / "zarqi_lw.p");
  }
}

TEST_F(ModuleFolderTest, AFolderOfTheModulesNameIsNotTheModule) {
  fs::create_directory(fs::path(folder("bin")) / "zarqi_lw.p");
  ModuleLocation location;
  std::string error;
  // The name exists in bin, but as a folder, so existence alone is not enough. The empty requested
  // and install folders are skipped and do not show up in the searched list.
  EXPECT_FALSE(LocateModule("zarqi_lw.p", {"", folder("bin"), ""}, location, error));
  EXPECT_EQ(location.searched, std::vector<std::string>{folder("bin")});
}

TEST_F(ModuleFolderTest, InstallLayoutSameAsProgramFolderIsLookedInOnce) {
  ModuleLocation location;
  std::string error;
  EXPECT_FALSE(LocateModule("zarqi_lw.p", {"", folder("bin"), folder("bin")}, location, error));
  EXPECT_EQ(location.searched.size(), 1u);
}

}  // namespace
}  // namespace tqhost
