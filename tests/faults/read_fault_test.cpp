// Files the modules read by name that are not plain files: "default.tqo" at startup,
// "default.tgt" for every new target, a target's surface file at every strike and a bolt file
// the Modeler loads. A pipe with no writer, a folder, a link to /dev/zero, a link to itself
// or to nothing must neither hang nor fill memory: each reads as a missing file. So does a
// file far beyond what its kind can hold (sparse, so that it costs no disk), though its
// first bytes are good: it is refused before it is read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>

#include "bolt_file.h"
#include "file_io.h"
#include "lwob_file.h"
#include "module_runs.h"
#include "object_import.h"
#include "working_directory.h"
#include "write_fault.h"

namespace tqfault {
namespace {

namespace fs = std::filesystem;

enum class Oddity { Pipe, Folder, DevZero, LinkToItself, DanglingLink, Oversized };

void PrintTo(Oddity o, std::ostream* out) {
  static const char* const kNames[] = {"Pipe",         "Folder",       "DevZero",
                                       "LinkToItself", "DanglingLink", "Oversized"};
  *out << kNames[int(o)];
}

bool Make(Oddity o, const std::string& path) {
  std::error_code ec;
  switch (o) {
    case Oddity::Pipe:
      return mkfifo(path.c_str(), 0600) == 0;
    case Oddity::Folder:
      return fs::create_directory(path, ec);
    case Oddity::DevZero:
      fs::create_symlink("/dev/zero", path, ec);
      return !ec;
    case Oddity::LinkToItself:
      fs::create_symlink(fs::path(path).filename(), path, ec);
      return !ec;
    case Oddity::DanglingLink:
      fs::create_symlink("no-such-file", path, ec);
      return !ec;
    case Oddity::Oversized: {
      // A good start for each kind of file, then 1 GiB of holes.
      const std::string ext = fs::path(path).extension().string();
      std::string start;
      if (ext == ".tqo")
        start = DistinctBoltFile();
      else if (ext == ".tgt")
        start = "SegLen 7\nBranches 3\n";
      else
        start = std::string("FORM\x40\0\0\x10SURFSURF\x40\0\0\0Huge\0\0", 26);
      if (!tq::ReplaceFile(path, start, tq::FileMode::Binary)) return false;
      fs::resize_file(path, std::uintmax_t(1) << 30, ec);
      return !ec;
    }
  }
  return false;
}

class OddFile : public ::testing::TestWithParam<Oddity> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ready()) << folder_.skipReason();
    in_ = std::make_unique<tqhost::ScopedWorkingDirectory>(folder_.dir());
    ASSERT_TRUE(in_->ok()) << in_->error();
  }
  void TearDown() override { in_.reset(); }
  std::string File(const std::string& name) const { return folder_.dir() + "/" + name; }

  FaultyPlace folder_{WriteFault::NotAFolder, "unused", ""};
  std::unique_ptr<tqhost::ScopedWorkingDirectory> in_;
};

TEST_P(OddFile, AsDefaultsAndTargetSettingsLeavesTheBuiltInValues) {
  ASSERT_TRUE(Make(GetParam(), File("default.tqo")));
  ASSERT_TRUE(Make(GetParam(), File("default.tgt")));
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget()), error);
  ASSERT_TRUE(run) << error;
  const std::vector<std::string> saved = run->session->saveBlock(run->id("Source"));
  ASSERT_GE(saved.size(), 5u);
  EXPECT_EQ(saved[4], "    SegLen 1.000000");  // built in: "default.tgt" gave nothing
  std::string file, bytes;
  EXPECT_TRUE(run->evaluate("Source", 1, file, bytes));
  EXPECT_TRUE(run->session->host().messageBoxes().empty());
  run.reset();

  auto modeler = tqhost::LoadedModule::Open(ModelerModule(), error);
  ASSERT_TRUE(modeler) << error;
  modeler.reset();
}

TEST_P(OddFile, AsASurfaceFileGivesTheDefaultSurface) {
  ASSERT_TRUE(Make(GetParam(), File("odd.srf")));
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget("    Surface odd.srf\n")), error);
  ASSERT_TRUE(run) << error;
  std::string file, bytes;
  ASSERT_TRUE(run->evaluate("Source", 1, file, bytes));
  tqhost::LwobObject object;
  ASSERT_TRUE(tqhost::ReadLwob(bytes, object, error)) << error;
  EXPECT_EQ(object.surfaceNames, std::vector<std::string>{"Default"});
  EXPECT_EQ(object.surfaceChunks, std::vector<std::string>{""});
}

TEST_P(OddFile, AsABoltFileIsNotOpened) {
  ASSERT_TRUE(Make(GetParam(), File("odd.tqo")));
  std::string error;
  auto module = tqhost::LoadedModule::Open(ModelerModule(), error);
  ASSERT_TRUE(module) << error;
  tqhost::ModelerHost host;
  host.messages().setOutput(nullptr);
  tqhost::ObjectImport import(File("odd.tqo"));
  ASSERT_TRUE(host.runLoader(*module, import, error)) << error;
  EXPECT_EQ(import.result(), tqhost::ObjectImport::kNoResult);
  EXPECT_TRUE(import.mesh().points.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddFile,
                         ::testing::Values(Oddity::Pipe, Oddity::Folder, Oddity::DevZero,
                                           Oddity::LinkToItself, Oddity::DanglingLink,
                                           Oddity::Oversized),
                         [](const ::testing::TestParamInfo<Oddity>& kind) {
                           return ::testing::PrintToString(kind.param);
                         });

}  // namespace
}  // namespace tqfault
