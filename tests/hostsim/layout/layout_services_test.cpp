// The services of the replacement Layout host as a module sees them through the lookup:
// item info, scene info, file request, the platform UI, and the block load and save states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "block_states.h"
#include "layout_host.h"
#include "scene_parser.h"

namespace tqtest {
namespace {

using tqhost::ActiveHost;
using tqhost::LayoutHost;

// Each test gets its own parsed scene. A host refers to scene_ rather than to a copy, and as a
// local of the test body it is gone before the fixture destroys the scene.
class LayoutServices : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A's keys run from the origin at frame 0 to x 10 and heading 90 at frame 25. L stands between
    // A and B so that listing by kind differs from file order. A failed ASSERT_TRUE here keeps the
    // test body from running.
    ASSERT_TRUE(
        tqhost::ParseScene("ThunderquillScene 1\nFirstFrame 3\nLastFrame 9\n"
                           "FrameStep 2\nFramesPerSecond 25\n"
                           "Object A\n  Key 0 0 0 0\n  Key 25 10 0 0 90 0 0\n"
                           "Light L\nObject B\nBone K\n",
                           "s.scene", scene_, error))
        << error;
  }
  // No host is passed: the static Global() answers for whichever ActiveHost is in scope at the
  // call.
  void* Lookup(const char* name) { return LayoutHost::Global()(name, LW_GLOBAL_TRANSIENT); }

  tqhost::Scene scene_;
};

TEST_F(LayoutServices, LookupAnswersItsServicesOnlyWhileAHostIsActive) {
  LayoutHost host(scene_);
  EXPECT_EQ(Lookup(LW_ITEM_INFO_NAME), nullptr);
  {
    // The inner scope ends ActiveHost before the last check, which shows that leaving it clears
    // Current().
    ActiveHost active(host);
    for (const char* name : {LW_ITEM_INFO_NAME, LW_OBJECT_INFO_NAME, LW_SCENE_INFO_NAME,
                             LW_FILE_REQUEST_NAME, TQ_PLATFORM_UI_NAME})
      EXPECT_NE(Lookup(name), nullptr) << name;
    // The scene does hold a light, yet a name the host does not serve gives null, as do an empty
    // and a null name.
    EXPECT_EQ(Lookup("LW Light Info"), nullptr);
    EXPECT_EQ(Lookup(""), nullptr);
    EXPECT_EQ(LayoutHost::Global()(nullptr, 0), nullptr);
    host.hideService(LW_SCENE_INFO_NAME);
    EXPECT_EQ(Lookup(LW_SCENE_INFO_NAME), nullptr);
  }
  EXPECT_EQ(ActiveHost::Current(), nullptr);
}

TEST_F(LayoutServices, ItemInfoEnumeratesNamesAndAnswersParameters) {
  LayoutHost host(scene_);
  ActiveHost active(host);
  const auto* info = static_cast<const LWItemInfo*>(Lookup(LW_ITEM_INFO_NAME));
  ASSERT_TRUE(info);
  std::vector<std::string> seen;
  // The null item after the last of a kind ends the inner loop. File order A, L, B, K therefore
  // comes out as A, B, L, K, and the camera kind adds nothing.
  for (int kind = 0; kind < 4; ++kind)
    for (LWItemID i = info->first(kind, LW_NULL_ITEM); i; i = info->next(i))
      seen.push_back(info->name(i));
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "L", "K"}));
  EXPECT_EQ(info->first(LW_ITEM_CAMERA, LW_NULL_ITEM), LW_NULL_ITEM);
  EXPECT_EQ(info->name(0x12345), nullptr);

  const LWItemID a = scene_.findByName("A")->id;
  double v[3];
  // Time 0.5 s at 25 frames per second is frame 12.5, half-way between the keys.
  info->param(a, LW_PARAM_WORLD_POSITION, 0.5, v);
  EXPECT_DOUBLE_EQ(v[0], 5.0);
  // At 1.0 s the frame is 25, the second key. Heading 90 turns forward from +Z to +X and right
  // from +X to -Z, while up stays +Y. The tolerance absorbs rounding in the rotation.
  info->param(a, LW_PARAM_FORWARD, 1.0, v);  // heading 90
  EXPECT_NEAR(v[0], 1.0, 1e-12);
  EXPECT_NEAR(v[2], 0.0, 1e-12);
  info->param(a, LW_PARAM_RIGHT, 1.0, v);
  EXPECT_NEAR(v[2], -1.0, 1e-12);
  info->param(a, LW_PARAM_UP, 1.0, v);
  EXPECT_NEAR(v[1], 1.0, 1e-12);
  // The 7s show that the zeros come from the call: an unknown parameter, and below an unknown
  // item, must not leave old values behind.
  v[0] = v[1] = v[2] = 7.0;
  info->param(a, 99, 0.0, v);
  EXPECT_EQ(v[0] + v[1] + v[2], 0.0);
  v[0] = 7.0;
  info->param(0x99, LW_PARAM_WORLD_POSITION, 0.0, v);
  EXPECT_EQ(v[0], 0.0);
}

TEST_F(LayoutServices, SceneInfoShowsTheSceneAsItIsNow) {
  LayoutHost host(scene_);
  ActiveHost active(host);
  const auto* info = static_cast<const LWSceneInfo*>(Lookup(LW_SCENE_INFO_NAME));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->frameStart, 3);
  EXPECT_EQ(info->frameEnd, 9);
  EXPECT_EQ(info->frameStep, 2);
  EXPECT_EQ(info->framesPerSecond, 25.0);
  scene_.framesPerSecond = 50.0;
  EXPECT_EQ(static_cast<const LWSceneInfo*>(Lookup(LW_SCENE_INFO_NAME))->framesPerSecond, 50.0);
}

TEST_F(LayoutServices, FileRequestsTakeQueuedAnswersAndCancelWithoutOne) {
  LayoutHost host(scene_);
  ActiveHost active(host);
  auto* request = reinterpret_cast<LWFileRequestFunc*>(Lookup(LW_FILE_REQUEST_NAME));
  ASSERT_TRUE(request);
  host.queueFileAnswer("surfaces/blue.srf");
  host.queueFileAnswer(std::string(80, 'x'));  // does not fit 80 bytes with its terminator
  // On entry name carries the filter and path the starting folder. An accepted answer overwrites
  // both with its own two parts.
  char name[80] = "*.srf", path[80] = "old", full[80] = "";
  EXPECT_EQ(request("Surface", name, path, full, 80), 1);
  EXPECT_STREQ(full, "surfaces/blue.srf");
  EXPECT_STREQ(path, "surfaces");
  EXPECT_STREQ(name, "blue.srf");
  std::strcpy(full, "unchanged");
  EXPECT_EQ(request("Surface", name, path, full, 80), 0);
  EXPECT_STREQ(full, "unchanged");
  EXPECT_EQ(request("Surface", name, path, full, 80), 0);  // nothing queued: cancel
  // Refused and cancelled requests are recorded too, and the first still shows the filter and path
  // as they were before the call overwrote the buffers.
  ASSERT_EQ(host.fileRequests().size(), 3u);
  EXPECT_EQ(host.fileRequests()[0].title, "Surface");
  EXPECT_EQ(host.fileRequests()[0].filter, "*.srf");
  EXPECT_EQ(host.fileRequests()[0].path, "old");
}

TEST_F(LayoutServices, MessageBoxesAreRecordedAndAnswered) {
  LayoutHost host(scene_);
  ActiveHost active(host);
  const auto* ui = static_cast<const TQPlatformUI*>(Lookup(TQ_PLATFORM_UI_NAME));
  ASSERT_TRUE(ui && ui->messageBox);
  // The box with only an OK button does not use up this answer; it waits for the first box that
  // offers Cancel. With the queue empty, the third box gets OK.
  host.queueMessageAnswer(TQ_ID_CANCEL);
  EXPECT_EQ(ui->messageBox(ui->data, "Only OK", "T1", TQ_MB_OK), TQ_ID_OK);
  EXPECT_EQ(ui->messageBox(ui->data, "Sure?", "T2", TQ_MB_OKCANCEL), TQ_ID_CANCEL);
  EXPECT_EQ(ui->messageBox(ui->data, "Again?", "T3", TQ_MB_OKCANCEL), TQ_ID_OK);
  ASSERT_EQ(host.messageBoxes().size(), 3u);
  EXPECT_EQ(host.messageBoxes()[1].text, "Sure?");
  EXPECT_EQ(host.messageBoxes()[1].title, "T2");
  EXPECT_EQ(host.messageBoxes()[1].buttons, TQ_MB_OKCANCEL);
}

TEST(BlockStates, ReaderGivesLinesCutToCapacityThenTheEnd) {
  tqhost::BlockReader reader({"Version 1", "", std::string(100, 'a')});
  const LWLoadState* s = reader.state();
  EXPECT_EQ(s->ioMode, LW_IO_TEXT);
  char buf[16];
  EXPECT_EQ(s->read(s->readData, buf, sizeof buf), 9);
  EXPECT_STREQ(buf, "Version 1");
  // An empty line returns 0, which a caller must keep apart from the -1 at the end.
  EXPECT_EQ(s->read(s->readData, buf, sizeof buf), 0);
  // A capacity of 10 leaves 9 characters and the terminator. The other 91 characters of the line
  // are dropped, not handed to the next read.
  EXPECT_EQ(s->read(s->readData, buf, 10), 9);
  EXPECT_EQ(std::string(buf), std::string(9, 'a'));
  EXPECT_EQ(s->read(s->readData, buf, sizeof buf), -1);
  EXPECT_EQ(s->read(s->readData, buf, sizeof buf), -1);
  EXPECT_EQ(reader.linesRead(), 3u);
  EXPECT_EQ(reader.smallestCapacity(), 10);
}

TEST(BlockStates, WriterKeepsEachLineWithoutTerminator) {
  tqhost::BlockWriter writer;
  const LWSaveState* s = writer.state();
  EXPECT_EQ(s->ioMode, LW_IO_TEXT);
  // A length of 12 keeps "StrikeMode 0" and drops "xyz"; -1 takes the whole string, trailing space
  // included.
  s->write(s->writeData, "StrikeMode 0xyz", 12);
  s->write(s->writeData, "    Surface ", -1);
  EXPECT_EQ(writer.lines(), (std::vector<std::string>{"StrikeMode 0", "    Surface "}));
}

}  // namespace
}  // namespace tqtest
