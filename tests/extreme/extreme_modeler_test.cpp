// Extreme values through the real Modeler module: bolt files whose settings no panel would
// give, a count of points far beyond the file, and panel answers beyond every sensible
// range. Each run ends quickly (the test's time limit) with a sound result: a refused file
// leaves the defaults as they were, a bolt too large adds nothing and says so.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>

#include "bolt_file.h"
#include "file_io.h"
#include "module_runs.h"
#include "object_import.h"
#include "temp_folder.h"
#include "working_directory.h"

namespace tqfault {
namespace {

constexpr const char* kPointLimitText = "Object exceeds LightWave's point limit!";

class ExtremeModeler : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    in_ = std::make_unique<tqhost::ScopedWorkingDirectory>(folder_.path());
    ASSERT_TRUE(in_->ok()) << in_->error();
  }
  void TearDown() override {
    module_.reset();
    in_.reset();
  }

  tqhost::LoadedModule& Module() {
    if (!module_) {
      std::string error;
      module_ = tqhost::LoadedModule::Open(ModelerModule(), error);
      EXPECT_TRUE(module_) << error;
    }
    return *module_;
  }

  // Loads the text as a bolt file through the object loader.
  std::unique_ptr<tqhost::ObjectImport> LoadText(const std::string& text) {
    const std::string path = folder_.path() + "/extreme.tqo";
    EXPECT_TRUE(tq::ReplaceFile(path, text, tq::FileMode::Text));
    auto import = std::make_unique<tqhost::ObjectImport>(path);
    tqhost::ModelerHost host;
    host.messages().setOutput(nullptr);
    std::string error;
    EXPECT_TRUE(host.runLoader(Module(), *import, error)) << error;
    EXPECT_TRUE(host.messages().messages().empty());
    EXPECT_EQ(import->refusedCalls(), 0);
    for (const tqhost::MeshPoint& p : import->mesh().points)
      for (const double v : p.position) EXPECT_TRUE(std::isfinite(v));
    return import;
  }

  // The bolt command on two selected points with the panel answered as given.
  std::unique_ptr<tqhost::ModelerHost> RunCommand(
      std::vector<std::pair<std::string, std::string>> answers) {
    auto host = std::make_unique<tqhost::ModelerHost>();
    host->mesh().points = {{{0, 0, 0}, true}, {{0, 10, 0}, true}};
    host->panels().setAnswers({std::move(answers), false});
    host->messages().setOutput(nullptr);
    std::string error;
    EXPECT_TRUE(host->runCommand(Module(), error)) << error;
    for (const tqhost::MeshPoint& p : host->mesh().points)
      for (const double v : p.position) EXPECT_TRUE(std::isfinite(v));
    return host;
  }

  // The defaults the module holds, as it writes them at shutdown.
  tq::BoltParameters SavedDefaults() {
    module_.reset();
    tq::BoltParameters saved;
    EXPECT_TRUE(tq::ReadBoltFileAt(folder_.path() + "/default.tqo", saved));
    return saved;
  }

  tqtest::TempFolder folder_;
  std::unique_ptr<tqhost::ScopedWorkingDirectory> in_;
  std::unique_ptr<tqhost::LoadedModule> module_;
};

// A bolt file from (0, 0, 0) to (0, 10, 0) with the given settings lines.
std::string BoltText(const std::string& settings) {
  return std::string(tq::kBoltFileToken) + "\n1\n2\n0 0 0\n0 10 0\n" + settings;
}

struct FileCase {
  const char* name;
  const char* settings;  // SegLen, Twist, Branches, SegmentLimit, MakeCurve and the seeds
  std::int32_t result;
};

// Names the case in test output.
void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}

const FileCase kFileCases[] = {
    {"LevelForty", "40\n0.3\n0\n1\n0\n1\n1\n", LWOBJIM_BADFILE},
    {"TwistNearTheLimitWithATinySegment", "1e-9\n1.7\n0\n0\n0\n1\n1\n", LWOBJIM_BADFILE},
    {"MostBranches", "1\n0.3\n2147483647\n0\n0\n1\n1\n", LWOBJIM_OK},
    {"MostBranchesByLevel", "8\n0.3\n2147483647\n1\n1\n1\n1\n", LWOBJIM_OK},
    {"TwistNotANumber", "1\nnan\n0\n0\n0\n1\n1\n", LWOBJIM_BADFILE},
    {"HugeTwist", "1\n1e308\n0\n0\n0\n1\n1\n", LWOBJIM_BADFILE},
    {"NegativeLevel", "-2147483648\n0.3\n0\n1\n0\n1\n1\n", LWOBJIM_OK},
};

class ExtremeFiles : public ExtremeModeler, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ExtremeFiles, AreLoadedOrRefusedSoundly) {
  const auto import = LoadText(BoltText(GetParam().settings));
  EXPECT_EQ(import->result(), GetParam().result);
  if (GetParam().result == LWOBJIM_OK) {
    EXPECT_GE(import->mesh().points.size(), 2u);
    EXPECT_LT(import->mesh().points.size(), 65536u);
  } else {
    EXPECT_TRUE(import->mesh().points.empty());
    EXPECT_EQ(SavedDefaults().controlPoints.count(), 0);  // the built-in defaults stay
  }
}

std::string FileCaseName(const ::testing::TestParamInfo<FileCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Files, ExtremeFiles, ::testing::ValuesIn(kFileCases), FileCaseName);

TEST_F(ExtremeModeler, AFileClaimingFourBillionPointsIsRefusedAsIncomplete) {
  const auto import = LoadText(std::string(tq::kBoltFileToken) + "\n1\n4294967295\n0 0 0\n1 2 3\n");
  EXPECT_EQ(import->result(), LWOBJIM_BADFILE);
  EXPECT_TRUE(import->mesh().points.empty());
}

TEST_F(ExtremeModeler, PointsBeyondTheRangeOfTheHostsFloatsAreRefused) {
  const auto import = LoadText(std::string(tq::kBoltFileToken) +
                               "\n1\n2\n0 0 0\n1e39 0 0\n1e38\n0.3\n0\n0\n0\n1\n1\n");
  EXPECT_EQ(import->result(), LWOBJIM_BADFILE);
  EXPECT_TRUE(import->mesh().points.empty());
}

TEST_F(ExtremeModeler, DefaultsClaimingFourBillionPointsLoadWhatIsThere) {
  ASSERT_TRUE(tq::ReplaceFile(folder_.path() + "/default.tqo",
                              std::string(tq::kBoltFileToken) + "\n1\n4294967295\n0 0 0\n1 2 3\n",
                              tq::FileMode::Text));
  (void)Module();
  const tq::BoltParameters saved = SavedDefaults();
  EXPECT_EQ(saved.controlPoints.count(), 2);
  EXPECT_EQ(saved.SegLen, 1.0);  // the fields after the points were never reached
}

struct PanelCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> answers;
  bool tooLarge;
};

// Names the case in test output.
void PrintTo(const PanelCase& c, std::ostream* out) {
  *out << c.name;
}

const PanelCase kPanelCases[] = {
    {"MillionSides", {{"Sides", "1000000"}, {"Start Radius", "1"}}, true},
    {"MostSides", {{"Sides", "2147483647"}, {"End Radius", "-1e308"}}, true},
    {"LevelForty", {{"Segment Limit", "Level"}, {"Subdivide Level", "40"}}, true},
    {"MostBranches", {{"Branches", "2147483647"}}, false},
    {"TinySegment", {{"Segment Length", "1e-300"}, {"Twist (0.0-1.0)", "1e300"}}, true},
};

class ExtremePanel : public ExtremeModeler, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ExtremePanel, AddsABoltOrNothingWithTheLimitMessage) {
  const auto host = RunCommand(GetParam().answers);
  const auto& messages = host->messages().messages();
  if (GetParam().tooLarge) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line1, kPointLimitText);
    EXPECT_EQ(host->mesh().points.size(), 2u);  // nothing added
  } else {
    EXPECT_TRUE(messages.empty());
    EXPECT_GT(host->mesh().points.size(), 2u);
    EXPECT_LT(host->mesh().points.size(), 2u + 65535u);
  }
}

std::string PanelCaseName(const ::testing::TestParamInfo<PanelCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Panel, ExtremePanel, ::testing::ValuesIn(kPanelCases), PanelCaseName);

}  // namespace
}  // namespace tqfault
