// The bad invocations only a POSIX shell can stage: a script on standard input, standard
// output on a full device, a symbolic-link loop and a working folder that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "file_io.h"
#include "temp_folder.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

struct ShellRun {
  int status = -1;
  std::string errors;
};

// Runs "thunderquill ARGS" in the folder through the shell; args may redirect.
ShellRun Shell(const std::string& folder, const std::string& args) {
  const std::string command =
      "cd '" + folder + "' && '" TQ_THUNDERQUILL "' " + args + " 2>stderr.txt";
  const int status = std::system(command.c_str());
  ShellRun r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  tq::ReadWholeFile(folder + "/stderr.txt", r.errors, 64u << 20);
  return r;
}

const char kScene[] =
    "ThunderquillScene 1\nFirstFrame 1\nLastFrame 1\nObject Cloud\n"
    "  Plugin ObjReplacementHandler Thunderquill\n  Target @Ball\n  EndPlugin\n"
    "Object Ball\n  Key 0 0 4 0\n";

TEST(PosixUsage, EachInvocationHasItsStatusAndSaysWhy) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"edit s.scene --object Cloud --script - --save o.scene <script.txt >/dev/null", 0, ""},
      {"edit s.scene --object Cloud --script /dev/stdin --save o.scene <script.txt >/dev/null", 0,
       ""},
      {"render s.scene --out r >/dev/full", 1,
       "thunderquill: cannot write to standard output: No space left on device"},
      {"load loop.tqo --out a.lwo", 1, "cannot read loop.tqo: Too many levels of symbolic links"},
      {"render loop.tqo", 1, "loop.tqo: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ASSERT_TRUE(tq::ReplaceFile(folder.file("s.scene"), kScene, tq::FileMode::Text));
    ASSERT_TRUE(tq::ReplaceFile(folder.file("script.txt"), "dialog \"Assign Targets\"\npress OK\n",
                                tq::FileMode::Text));
    std::filesystem::create_symlink("loop.tqo", folder.file("loop.tqo"));
    const ShellRun r = Shell(folder.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.args << "\n" << r.errors;
  }
}

TEST(PosixUsage, AWorkingFolderTheModuleCannotWriteInIsNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  TempFolder folder;
  ASSERT_TRUE(tq::ReplaceFile(folder.file("s.scene"), kScene, tq::FileMode::Text));
  std::filesystem::create_directory(folder.file("locked"));
  std::filesystem::permissions(folder.file("locked"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  const ShellRun r = Shell(folder.path(), "render s.scene --workdir locked >/dev/null");
  std::filesystem::permissions(folder.file("locked"), std::filesystem::perms::owner_all);
  EXPECT_EQ(r.status, 1) << r.errors;
  EXPECT_NE(r.errors.find("cannot write in the working folder locked: Permission denied"),
            std::string::npos)
      << r.errors;
}

}  // namespace
}  // namespace tqtest
