// Files the user saves from the Layout dialogs, written where they cannot be: a target
// settings file (Set Target Parameters, "&Save") and a strike envelope (Strike Sequence,
// "&Export Envelope"). The real module's dialogs are driven through the host as a user
// would; a failed write shows no message beyond those of a write that works and loses
// nothing that stood at the name.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <tuple>

#include "file_io.h"
#include "module_runs.h"
#include "working_directory.h"
#include "write_fault.h"

namespace tqfault {
namespace {

enum class SideFile { Settings, Envelope };

void PrintTo(SideFile kind, std::ostream* out) {
  *out << (kind == SideFile::Settings ? "Settings" : "Envelope");
}

// Dialog resources and controls, as the user sees them.
constexpr std::int32_t kAssignTargets = 104;
constexpr std::int32_t kTargetParameters = 101;
constexpr std::int32_t kStrikeSequence = 105;
constexpr std::int32_t kSpecifyRange = 112;
constexpr std::int32_t kTargetsList = 1011;
constexpr std::int32_t kSetParametersButton = 1016;
constexpr std::int32_t kStrikeSequenceButton = 1004;
constexpr std::int32_t kSaveButton = 4;
constexpr std::int32_t kExportEnvelopeButton = 1040;

// Opens the Source's interface and saves the side file under path; every dialog is left
// with Cancel. The message boxes the host was asked to show come back.
std::vector<std::string> SaveThroughDialogs(SideFile kind, const std::string& path) {
  std::string error;
  auto run = StartLayout(SceneWithSource(BallTarget()), error);
  EXPECT_TRUE(run) << error;
  if (!run) return {};
  tqhost::LayoutHost& host = run->session->host();
  host.queueFileAnswer(path);
  host.setDialogDriver([kind](const TQDialogSession& s) {
    switch (s.resourceId(s.data)) {
      case kAssignTargets:
        EXPECT_EQ(s.clickRow(s.data, kTargetsList, 0, 0), TQ_ACT_DONE);
        EXPECT_EQ(s.press(s.data, kind == SideFile::Settings ? kSetParametersButton
                                                             : kStrikeSequenceButton),
                  TQ_ACT_DONE);
        break;
      case kTargetParameters:
        EXPECT_EQ(s.press(s.data, kSaveButton), TQ_ACT_DONE);
        break;
      case kStrikeSequence:
        EXPECT_EQ(s.press(s.data, kExportEnvelopeButton), TQ_ACT_DONE);
        break;
      case kSpecifyRange:
        EXPECT_EQ(s.press(s.data, TQ_ID_OK), TQ_ACT_DONE);
        return;
      default:
        ADD_FAILURE() << "unexpected dialog " << s.resourceId(s.data);
    }
    if (s.isOpen(s.data)) s.press(s.data, TQ_ID_CANCEL);
  });
  EXPECT_TRUE(run->session->openInterface(run->id("Source"), error)) << error;
  EXPECT_EQ(host.pendingFileAnswers(), 0u) << "the dialogs never asked for the file";
  std::vector<std::string> shown;
  for (const tqhost::MessageBoxCall& box : host.messageBoxes()) shown.push_back(box.text);
  return shown;
}

const char* FileName(SideFile kind) {
  return kind == SideFile::Settings ? "saved.tgt" : "strikes.env";
}

class DialogFile : public ::testing::TestWithParam<std::tuple<SideFile, WriteFault>> {};

TEST_P(DialogFile, AFailedSaveSaysNothingMoreAndKeepsWhatStoodThere) {
  const auto [kind, fault] = GetParam();
  // The same steps where the file can be written: it is, and these are the messages.
  FaultyPlace good(WriteFault::NotAFolder, "unused", "");
  ASSERT_TRUE(good.ready()) << good.skipReason();
  std::vector<std::string> expected;
  {
    tqhost::ScopedWorkingDirectory in(good.dir());
    ASSERT_TRUE(in.ok()) << in.error();
    expected = SaveThroughDialogs(kind, good.dir() + "/" + FileName(kind));
    std::string written;
    ASSERT_TRUE(tq::ReadWholeFile(good.dir() + "/" + FileName(kind), written, 64u << 20));
    ASSERT_FALSE(written.empty());
  }

  FaultyPlace place(fault, FileName(kind), "an earlier file the user kept\n");
  if (!place.ready()) GTEST_SKIP() << place.skipReason();
  tqhost::ScopedWorkingDirectory in(good.dir());
  ASSERT_TRUE(in.ok()) << in.error();
  EXPECT_EQ(SaveThroughDialogs(kind, place.path()), expected);
  std::string why;
  EXPECT_TRUE(place.intact(why)) << why;
}

class DialogFileInProc : public ::testing::TestWithParam<SideFile> {};

TEST_P(DialogFileInProc, WritesNothingAndSaysNothingMore) {
  const SideFile kind = GetParam();
  FaultyPlace good(WriteFault::NotAFolder, "unused", "");
  ASSERT_TRUE(good.ready()) << good.skipReason();
  tqhost::ScopedWorkingDirectory in(good.dir());
  ASSERT_TRUE(in.ok()) << in.error();
  const std::vector<std::string> expected =
      SaveThroughDialogs(kind, good.dir() + "/" + FileName(kind));
  const std::string path = std::string("/proc/self/") + FileName(kind);
  EXPECT_EQ(SaveThroughDialogs(kind, path), expected);
  EXPECT_FALSE(std::filesystem::exists(path));
}

std::string KindLabel(const ::testing::TestParamInfo<SideFile>& info) {
  return info.param == SideFile::Settings ? "Settings" : "Envelope";
}

INSTANTIATE_TEST_SUITE_P(Proc, DialogFileInProc,
                         ::testing::Values(SideFile::Settings, SideFile::Envelope), KindLabel);

std::string Label(const ::testing::TestParamInfo<std::tuple<SideFile, WriteFault>>& info) {
  return std::string(std::get<0>(info.param) == SideFile::Settings ? "Settings" : "Envelope") +
         FaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Faults, DialogFile,
                         ::testing::Combine(::testing::Values(SideFile::Settings,
                                                              SideFile::Envelope),
                                            ::testing::ValuesIn(AllFaults())),
                         Label);

}  // namespace
}  // namespace tqfault
