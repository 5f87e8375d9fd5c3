// No exception crosses the C boundary on either host: an entry a module calls, made to throw by
// an allocation that fails inside it or by a dialog driver that throws, answers its fallback,
// returns, and leaves the host as it was.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "block_states.h"
#include "failing_allocation.h"
#include "guarded.h"
#include "layout_host.h"
#include "mesh_edit.h"
#include "modeler_host.h"
#include "object_import.h"

namespace tqtest {
namespace {

using tqhost::Guarded;

// Longer than any string kept in place, so that taking a copy allocates.
constexpr const char* kLongText = "a text longer than a short string holds";

TEST(Guarded, AnswersTheFallbackForWhatTheWorkThrowsAndKeepsWhatItDid) {
  EXPECT_EQ(Guarded(-1, [] { return 7; }), 7);
  EXPECT_EQ(Guarded(-1, []() -> int { throw std::bad_alloc(); }), -1);
  // An int is no std::exception, so this passes only if Guarded catches whatever type is thrown.
  EXPECT_EQ(Guarded(nullptr, []() -> const char* { throw 3; }), nullptr);
  int steps = 0;
  Guarded([&] {
    ++steps;
    throw std::runtime_error("stops here");
  });
  // The step taken before the throw stays done, and the work is not tried a second time.
  EXPECT_EQ(steps, 1);
}

class AllocationFailure : public ::testing::Test {
 protected:
  // Without this check the calls under test would simply succeed and the tests would fail for no
  // fault of the host. A skip in SetUp keeps the test body from running.
  void SetUp() override {
    if (!FailingAllocations::Effective()) GTEST_SKIP() << "operator new is not this program's";
  }
};

class LayoutBoundary : public AllocationFailure {
 protected:
  void* Lookup(const char* name) { return tqhost::LayoutHost::Global()(name, LW_GLOBAL_TRANSIENT); }

  // The order of these three matters: each is built from the one before it, and they are destroyed
  // in reverse, so the active host goes before the host and the host before its scene.
  tqhost::Scene scene_;
  tqhost::LayoutHost host_{scene_};
  tqhost::ActiveHost active_{host_};
};

TEST_F(LayoutBoundary, ALookupThatCannotAllocateAnswersNull) {
  ASSERT_NE(Lookup(TQ_PLATFORM_UI_NAME), nullptr);
  // Starts as some non-null pointer, so that a null afterwards can only have come from the failed
  // lookup.
  void* found = &host_;
  {
    // The scope holds the call under test and nothing else, since gtest's own checks may allocate
    // too. The same pattern is used in the tests below.
    FailingAllocations failing;
    found = Lookup(TQ_PLATFORM_UI_NAME);
  }
  EXPECT_EQ(found, nullptr);
  EXPECT_NE(Lookup(TQ_PLATFORM_UI_NAME), nullptr);
}

TEST_F(LayoutBoundary, AFileRequestThatCannotBeRecordedIsCancelledAndTakesNoAnswer) {
  auto* request = reinterpret_cast<LWFileRequestFunc*>(Lookup(LW_FILE_REQUEST_NAME));
  ASSERT_NE(request, nullptr);
  // The queued answer is the probe: the failed request must leave it pending, and the repeat after
  // the scope must be the one that receives it.
  host_.queueFileAnswer("/surfaces/glow.srf");
  char name[64] = "*.srf", path[64] = ".", fullName[64] = "";
  std::int32_t chosen = -1;
  {
    FailingAllocations failing;
    chosen = request("Load Surface", name, path, fullName, 64);
  }
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(host_.pendingFileAnswers(), 1u);
  EXPECT_TRUE(host_.fileRequests().empty());
  EXPECT_EQ(request("Load Surface", name, path, fullName, 64), 1);
  EXPECT_STREQ(fullName, "/surfaces/glow.srf");
}

TEST_F(LayoutBoundary, AMessageBoxThatCannotBeRecordedAnswersOkAndTakesNoAnswer) {
  const auto* ui = static_cast<const TQPlatformUI*>(Lookup(TQ_PLATFORM_UI_NAME));
  ASSERT_NE(ui, nullptr);
  // Cancel is queued because the fallback is OK; the two differ, so the test can tell a fallback
  // from a consumed answer.
  host_.queueMessageAnswer(TQ_ID_CANCEL);
  std::int32_t answer = -1;
  {
    FailingAllocations failing;
    answer = ui->messageBox(ui->data, kLongText, "Warning", TQ_MB_OKCANCEL);
  }
  EXPECT_EQ(answer, TQ_ID_OK);
  EXPECT_EQ(host_.pendingMessageAnswers(), 1u);
  EXPECT_EQ(ui->messageBox(ui->data, kLongText, "Warning", TQ_MB_OKCANCEL), TQ_ID_CANCEL);
}

TEST_F(LayoutBoundary, ABlockLineThatCannotBeKeptIsLost) {
  tqhost::BlockWriter writer;
  const LWSaveState& state = *writer.state();
  {
    FailingAllocations failing;
    state.write(state.writeData, kLongText, -1);
  }
  EXPECT_TRUE(writer.lines().empty());
  // The writer still works after the loss, and the list then holds this one line, with no empty or
  // partial entry before it.
  state.write(state.writeData, kLongText, -1);
  EXPECT_EQ(writer.lines(), (std::vector<std::string>{kLongText}));
}

// A plain TEST, not the fixture, because the driver throws by itself; it therefore runs even where
// operator new cannot be made to fail.
TEST(LayoutDialogDriver, ADriverThatThrowsStopsThereAndTheDialogReturns) {
  tqhost::Scene scene;
  tqhost::LayoutHost host(scene);
  const tqhost::ActiveHost active(host);
  int drives = 0;
  host.setDialogDriver([&](const TQDialogSession&) {
    ++drives;
    throw std::runtime_error("the script gave up");
  });
  const auto* ui =
      static_cast<const TQPlatformUI*>(tqhost::LayoutHost::Global()(TQ_PLATFORM_UI_NAME, 0));
  ASSERT_TRUE(ui && ui->runDialog);
  const TQDialogSession session{};
  EXPECT_NO_THROW(ui->runDialog(ui->data, &session));
  EXPECT_EQ(drives, 1);
}

// What the entries of the Modeler host answered to a command run while allocations failed.
struct ModelerAnswers {
  void* lookup = nullptr;
  DynaRequestID panel = nullptr;
  MeshEditOp* edit = nullptr;
  // Set after the last call made under failure, so it shows that none of them threw out of the
  // command. panel and edit start as null and could not show that by themselves.
  bool ran = false;
};

// The services are looked up before allocations start to fail, so that their functions can be
// called during the failure. If one is missing the command returns 1 with ran still false, which
// the test's ASSERT catches.
std::int32_t FailingCommand(std::int32_t, LWGlobalFunc* global, void* local, void* data) {
  auto& answers = *static_cast<ModelerAnswers*>(data);
  const auto* command = static_cast<const LWModCommand*>(local);
  const auto* dyna = static_cast<const DynaReqFuncs*>(global(LW_DYNAMIC_REQUEST_NAME, 0));
  const auto* messages = static_cast<const MessageFuncs*>(global(LW_INFO_MESSAGES_NAME, 0));
  if (!dyna || !messages || !command->editBegin) return 1;
  {
    FailingAllocations failing;
    answers.lookup = global(LW_DYNAMIC_REQUEST_NAME, 0);
    answers.panel = dyna->create(kLongText);
    answers.edit = command->editBegin(0, 0, OPSEL_USER);
    messages->info(kLongText, nullptr);
  }
  answers.ran = true;
  return 0;
}

using ModelerBoundary = AllocationFailure;

TEST_F(ModelerBoundary, ServicesThatCannotAllocateAnswerNullAndRecordNothing) {
  tqhost::ModelerHost host;
  host.messages().setOutput(nullptr);
  ModelerAnswers answers;
  answers.lookup = &answers;
  host.runCommand(&FailingCommand, &answers);
  ASSERT_TRUE(answers.ran);
  EXPECT_EQ(host.lastActivationResult(), 0);
  EXPECT_EQ(answers.lookup, nullptr);
  EXPECT_EQ(answers.panel, nullptr);
  EXPECT_EQ(answers.edit, nullptr);
  EXPECT_TRUE(host.panels().panels().empty());
  EXPECT_TRUE(host.editBegins().empty());
  EXPECT_TRUE(host.messages().messages().empty());
}

TEST_F(ModelerBoundary, MeshEditAndImportCallsThatCannotAllocateAddNothing) {
  tqhost::Mesh mesh;
  tqhost::MeshEdit edit(mesh);
  MeshEditOp& op = *edit.table();
  const double xyz[3] = {1, 2, 3};
  // Any non-null value will do here; the failed addPoint has to replace it with null.
  LWPntID point = &op;
  {
    FailingAllocations failing;
    point = op.addPoint(op.state, xyz);
  }
  EXPECT_EQ(point, nullptr);
  EXPECT_TRUE(mesh.points.empty());
  EXPECT_NE(op.addPoint(op.state, xyz), nullptr);

  tqhost::ObjectImport import("bolt.tqo");
  LWObjectImport& r = *import.record();
  r.begin(r.data, nullptr);
  std::int32_t firstTime = -1, surface = -1;
  {
    FailingAllocations failing;
    surface = r.surfIndex(r.data, kLongText, &firstTime);
  }
  // A failed surfIndex answers 0 and leaves firstTime at its -1. The repeat answers 1 and reports
  // a first time, which shows that the failed call had not registered the name.
  EXPECT_EQ(surface, 0);
  EXPECT_EQ(firstTime, -1);
  EXPECT_EQ(r.surfIndex(r.data, kLongText, &firstTime), 1);
  EXPECT_EQ(firstTime, 1);
}

}  // namespace
}  // namespace tqtest
