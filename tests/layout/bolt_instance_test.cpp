// Instances: creation with the host's services, copies, and the reference check.
#include <gtest/gtest.h>

#include "bolt_instance.h"
#include "fake_layout_host.h"
#include "fixed_text.h"
#include "test_support.h"

namespace {

using tqtest::FakeLayoutHost;

// The identifiers run from front to back, so comparing them checks the order of the targets as
// well as their number.
std::vector<LWItemID> Items(const tq::BoltInstance& instance) {
  std::vector<LWItemID> out;
  for (const tq::TargetPtr& t : instance.targets) out.push_back(t->item);
  return out;
}

TEST(BoltInstance, NewInstanceHasNoTargetsModeZeroAndTheDefaultName) {
  FakeLayoutHost host;
  const auto instance = tq::CreateInstance(&host.module);
  EXPECT_EQ(instance->module, &host.module);
  EXPECT_TRUE(instance->targets.empty());
  EXPECT_EQ(instance->StrikeMode, 0);
  // The name has 10 characters, which is why the loop below starts at index 10, with the zero that
  // ends the text.
  EXPECT_EQ(tq::FixedText(instance->Name), "tquill.lwo");
  EXPECT_EQ(instance->itemInfo, &host.itemInfo);
  EXPECT_EQ(instance->sceneInfo, &host.sceneInfo);
  EXPECT_NE(instance->objectInfo, nullptr);
  // The rest of the name field is zero.
  for (std::size_t i = 10; i < sizeof instance->Name; ++i) EXPECT_EQ(instance->Name[i], '\0');
}

TEST(BoltInstance, MissingServicesLeaveAnInertInstance) {
  FakeLayoutHost host;
  // This has to be set before the instance is created, since creation is when the service is
  // looked up.
  host.offerItemInfo = false;
  const auto noItems = tq::CreateInstance(&host.module);
  EXPECT_EQ(noItems->itemInfo, nullptr);
  EXPECT_FALSE(tq::CanEnumerateItems(*noItems));
  // A null module is accepted: the instance has no services but still gets its default name.
  const auto noModule = tq::CreateInstance(nullptr);
  EXPECT_EQ(noModule->module, nullptr);
  EXPECT_EQ(noModule->itemInfo, nullptr);
  EXPECT_EQ(tq::FixedText(noModule->Name), "tquill.lwo");
}

TEST(BoltInstance, PushTargetPutsEntriesInFrontAndClearEmpties) {
  tq::BoltInstance instance;
  // Each entry goes in front of those before it, so pushing 1, 2 and 3 gives 3, 2, 1.
  for (LWItemID id : {1u, 2u, 3u}) {
    auto e = std::make_unique<tq::TargetEntry>();
    e->item = id;
    tq::PushTarget(instance, std::move(e));
  }
  // A null entry is ignored: the list below still holds three.
  tq::PushTarget(instance, nullptr);
  EXPECT_EQ(Items(instance), (std::vector<LWItemID>{3, 2, 1}));
  tq::ClearTargets(instance);
  EXPECT_TRUE(instance.targets.empty());
}

TEST(BoltInstance, CopyGivesTheDestinationTargetsOfItsOwn) {
  FakeLayoutHost host;
  auto source = tq::CreateInstance(&host.module);
  source->StrikeMode = 2;
  tq::SetFixedText(source->Name, "other.lwo");
  for (LWItemID id : {4u, 5u}) {
    auto e = std::make_unique<tq::TargetEntry>();
    e->item = id;
    // A control point gives each entry nested data, so the test also sees whether the copy reaches
    // below the entry itself.
    e->parameters.controlPoints.append({1, 1, 1});
    tq::PushTarget(*source, std::move(e));
  }
  tq::BoltInstance destination;
  // The destination starts with a target of its own, which the copy must replace and not add to.
  auto stale = std::make_unique<tq::TargetEntry>();
  stale->item = 99;
  tq::PushTarget(destination, std::move(stale));
  tq::CopyInstance(*source, destination);
  source.reset();  // destroying the source must not touch the copies
  EXPECT_EQ(Items(destination), (std::vector<LWItemID>{5, 4}));
  EXPECT_EQ(destination.targets[0]->parameters.controlPoints.count(), 1);
  EXPECT_EQ(destination.StrikeMode, 2);
  EXPECT_EQ(tq::FixedText(destination.Name), "other.lwo");
  EXPECT_EQ(destination.module, &host.module);
  EXPECT_EQ(destination.itemInfo, &host.itemInfo);
}

// The scene holds four items, each added with a different item type, and the instance targets all
// of them. Tests then delete items from the host and see which references ValidateTargets keeps.
class ValidateTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 4; ++i)
      ids.push_back(host.addItem(i % 4, "item" + std::to_string(i), {0, 0, 0}));
    instance = tq::CreateInstance(&host.module);
    // PushTarget adds in front, so going through the identifiers backwards leaves the targets in
    // the same order as ids.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      auto e = std::make_unique<tq::TargetEntry>();
      e->item = *it;
      tq::PushTarget(*instance, std::move(e));
    }
  }

  // The host comes first so that it is destroyed last: the instance holds pointers into it.
  FakeLayoutHost host;
  std::vector<LWItemID> ids;
  std::unique_ptr<tq::BoltInstance> instance;
};

// Removal at both ends of the list is where a slip in relinking or indexing would show. Without
// the interactive flag, the references go without a message.
TEST_F(ValidateTargetsTest, FirstAndLastDeletedLeaveTheMiddleInOrder) {
  host.removeItem(ids.front());
  host.removeItem(ids.back());
  tq::ValidateTargets(*instance, false);
  EXPECT_EQ(Items(*instance), (std::vector<LWItemID>{ids[1], ids[2]}));
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ValidateTargetsTest, InteractiveShowsTheMessageOncePerRemoval) {
  host.removeItem(ids.front());
  host.removeItem(ids.back());
  // Two items are gone, so the same text appears twice, once for each reference dropped.
  tq::ValidateTargets(*instance, true);
  const std::string message =
      "Invalid Item Reference: Referenced Target Does Not Exist.\nDeleting Reference.";
  EXPECT_EQ(host.messages, (std::vector<std::string>{message, message}));
  EXPECT_EQ(Items(*instance), (std::vector<LWItemID>{ids[1], ids[2]}));
}

// With no way to show the message, the reference is still removed and the other three keep their
// order.
TEST_F(ValidateTargetsTest, WithoutAPlatformUiTheMessageCountsAsAnswered) {
  host.offerPlatformUi = false;
  host.removeItem(ids[2]);
  tq::ValidateTargets(*instance, true);
  EXPECT_EQ(Items(*instance), (std::vector<LWItemID>{ids[0], ids[1], ids[3]}));
}

TEST_F(ValidateTargetsTest, AllKindsOfItemsCountAsPresent) {
  // An identifier the scene never had and the null item do not.
  for (LWItemID unknown : {LWItemID(0xDEAD), LW_NULL_ITEM}) {
    auto e = std::make_unique<tq::TargetEntry>();
    e->item = unknown;
    tq::PushTarget(*instance, std::move(e));
  }
  tq::ValidateTargets(*instance, false);
  EXPECT_EQ(Items(*instance), ids);
}

TEST_F(ValidateTargetsTest, WithoutAnItemTableNothingIsRemoved) {
  instance->itemInfo = nullptr;
  // With the scene emptied as well, each target would look deleted if it were checked. Lacking the
  // item table, the check cannot tell and leaves all four alone, even in interactive mode.
  host.items.clear();
  tq::ValidateTargets(*instance, true);
  EXPECT_EQ(instance->targets.size(), 4u);
}

}  // namespace
