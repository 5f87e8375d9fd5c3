// thunderquill render when the module cannot write its object file: whatever already stands
// at the name (here another scene's bolt) is not this frame's and must never become a frame
// file; the run fails naming the file and the reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "file_io.h"
#include "lwob_file.h"
#include "run_program.h"
#include "write_fault.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqfault {
namespace {

namespace fs = std::filesystem;

std::string ForeignBolt() {
  tqhost::LwobObject object;
  object.points = {0, 0, 0, 1, 2, 3, 4, 5, 6};
  object.addPolygon({0, 1});
  object.addPolygon({1, 2});
  object.surfaceNames = {"Elsewhere"};
  object.surfaceChunks = {tqhost::MinimalSurfaceChunk("Elsewhere")};
  std::string bytes, error;
  EXPECT_TRUE(tqhost::WriteLwob(object, bytes, error)) << error;
  return bytes;
}

struct StaleCase {
  WriteFault fault;
  const char* says;
};

void PrintTo(const StaleCase& c, std::ostream* out) {
  *out << FaultName(c.fault);
}

std::string StaleLabel(const ::testing::TestParamInfo<StaleCase>& c) {
  return FaultName(c.param.fault);
}

class StaleObjectFile : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleObjectFile, NeverBecomesAFrameAndTheRunFails) {
  FaultyPlace place(GetParam().fault, "tquill.lwo", ForeignBolt());
  if (!place.ready()) GTEST_SKIP() << place.skipReason();
  const std::string root = fs::path(place.dir()).parent_path().string();
  ASSERT_TRUE(tq::ReplaceFile(root + "/s.scene",
                              "ThunderquillScene 1\nFirstFrame 1\nLastFrame 3\n"
                              "Object Source\n  Plugin ObjReplacementHandler Thunderquill\n"
                              "  Target @Ball\n  EndPlugin\nObject Ball\n  Key 0 10 0 0\n",
                              tq::FileMode::Text));
  const tqtest::ProgramRun run = tqtest::RunProgram(
      TQ_THUNDERQUILL, {"render", "s.scene", "--workdir", place.dir(), "--out", "out"}, root);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root + "/out", ec))
    ADD_FAILURE() << "a frame file that is not this run's: " << e.path();
  std::string why;
  EXPECT_TRUE(place.intact(why)) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StaleObjectFile,
    ::testing::Values(
        // Refused before the module runs: it could not say that it failed to write.
        StaleCase{WriteFault::ReadOnlyFolder, "cannot write in the working folder"},
        // The module cannot say why it did not write: the frame's line tells it from the folder.
        StaleCase{WriteFault::SmallFullDisk,
                  "frame 1 of 'Source': the module named tquill.lwo, which cannot be taken: it "
                  "was not written for this frame (it is older than this run), as its folder "
                  "cannot be written: No space left on device"},
        StaleCase{WriteFault::DirectoryAtName,
                  "frame 1 of 'Source': the module named tquill.lwo, which cannot be taken: "
                  "Is a directory"}),
    StaleLabel);

}  // namespace
}  // namespace tqfault
