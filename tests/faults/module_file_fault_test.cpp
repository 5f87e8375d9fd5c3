// Files the modules write by themselves, written where they cannot be: "default.tqo" at
// shutdown (both modules) and the object file of every Layout evaluation. Neither may show a
// message, crash, or lose what stood at the name before.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "bolt_file.h"
#include "file_io.h"
#include "module_runs.h"
#include "module_state.h"
#include "object_import.h"
#include "working_directory.h"
#include "write_fault.h"

namespace tqfault {
namespace {

std::string FaultLabel(const ::testing::TestParamInfo<WriteFault>& info) {
  return FaultName(info.param);
}

// A bolt file outside the faulty folder, so that the Modeler's loader can change its defaults.
class LoaderFile {
 public:
  LoaderFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-load-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    tq::BoltParameters p;
    p.controlPoints.append({0, 0, 0});
    p.controlPoints.append({0, 10, 0});
    p.Branches = 2;
    p.BoltSeed = 5;
    p.BranchSeed = 6;
    ok_ = !folder_.empty() && tq::WriteBoltFileAt(path(), p);
  }
  ~LoaderFile() {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  bool ok() const { return ok_; }
  std::string path() const { return folder_ + "/bolt.tqo"; }

 private:
  std::string folder_;
  bool ok_ = false;
};

class DefaultsFile : public ::testing::TestWithParam<WriteFault> {};

TEST_P(DefaultsFile, LayoutShutdownKeepsWhatStoodThere) {
  FaultyPlace place(GetParam(), tq::kDefaultsFileName, DistinctBoltFile());
  if (!place.ready()) GTEST_SKIP() << place.skipReason();
  tqhost::ScopedWorkingDirectory in(place.dir());
  ASSERT_TRUE(in.ok()) << in.error();
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget()), error);
  ASSERT_TRUE(run) << error;
  std::string file, bytes;
  (void)run->evaluate("Source", 1, file, bytes);  // a strike clears MakeCurve of the defaults
  EXPECT_TRUE(run->session->host().messageBoxes().empty());
  run.reset();  // instances destroyed, module shut down: "default.tqo" written
  std::string why;
  EXPECT_TRUE(place.intact(why)) << why;
}

TEST_P(DefaultsFile, ModelerShutdownKeepsWhatStoodThere) {
  LoaderFile bolt;
  ASSERT_TRUE(bolt.ok());
  FaultyPlace place(GetParam(), tq::kDefaultsFileName, DistinctBoltFile());
  if (!place.ready()) GTEST_SKIP() << place.skipReason();
  tqhost::ScopedWorkingDirectory in(place.dir());
  ASSERT_TRUE(in.ok()) << in.error();
  std::string error;
  auto module = tqhost::LoadedModule::Open(ModelerModule(), error);
  ASSERT_TRUE(module) << error;
  tqhost::ModelerHost host;
  host.messages().setOutput(nullptr);
  tqhost::ObjectImport import(bolt.path());
  ASSERT_TRUE(host.runLoader(*module, import, error)) << error;
  EXPECT_EQ(import.result(), LWOBJIM_OK);  // the defaults are now the loaded file's
  EXPECT_TRUE(host.messages().messages().empty());
  module.reset();
  std::string why;
  EXPECT_TRUE(place.intact(why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Faults, DefaultsFile, ::testing::ValuesIn(RelativeNameFaults()),
                         FaultLabel);

class ObjectFile : public ::testing::TestWithParam<WriteFault> {};

TEST_P(ObjectFile, EvaluationKeepsWhatStoodThereAndStillNamesTheFile) {
  const std::string earlier = "an earlier frame's object file";
  FaultyPlace place(GetParam(), "tquill.lwo", earlier);
  if (!place.ready()) GTEST_SKIP() << place.skipReason();
  tqhost::ScopedWorkingDirectory in(place.dir());
  ASSERT_TRUE(in.ok()) << in.error();
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget()), error);
  ASSERT_TRUE(run) << error;
  std::string file, bytes;
  ASSERT_TRUE(run->evaluate("Source", 1, file, bytes));
  EXPECT_EQ(file, "tquill.lwo");  // the host is given the name all the same
  EXPECT_TRUE(run->session->host().messageBoxes().empty());
  std::string why;
  EXPECT_TRUE(place.intact(why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Faults, ObjectFile, ::testing::ValuesIn(RelativeNameFaults()), FaultLabel);

TEST(ObjectFileName, AFolderThatDoesNotExistWritesNothingAndSaysNothing) {
  FaultyPlace place(WriteFault::NotAFolder, "unused", "");
  ASSERT_TRUE(place.ready()) << place.skipReason();
  tqhost::ScopedWorkingDirectory in(place.dir());
  ASSERT_TRUE(in.ok()) << in.error();
  std::string error;
  auto run = StartLayout(SceneWithSource("Name nowhere/x.lwo\n" + BallTarget()), error);
  ASSERT_TRUE(run) << error;
  std::string file, bytes;
  ASSERT_TRUE(run->evaluate("Source", 1, file, bytes));
  EXPECT_EQ(file, "nowhere/x.lwo");
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(std::filesystem::exists(place.dir() + "/nowhere"));
  EXPECT_TRUE(run->session->host().messageBoxes().empty());
}

}  // namespace
}  // namespace tqfault
