// The handler activation and the C callbacks it hands the host, driven as a host would.
#include <gtest/gtest.h>

#include <cstdio>

#include "bolt_instance.h"
#include "fake_layout_host.h"
#include "fixed_text.h"
#include "handler_activation.h"
#include "interface_activation.h"
#include "layout_module.h"
#include "test_support.h"

namespace {

using tqtest::FakeLayoutHost;

// Activates the handler with a fake host, then calls the function pointers it left in the record,
// following an instance from create through load, copy, save and evaluate to destroy. Activation
// makes the given state the process-wide current module, and create ties the new instance to that
// module, so activation has to come first. The last tests construct separate module contexts to
// check their starting values.
class HandlerActivationTest : public ::testing::Test {
 protected:
  // The current module points into the host member, which is destroyed after TearDown. Without
  // this reset the next test would start with a dangling pointer.
  void TearDown() override { tq::TheLayoutModule().currentModule = nullptr; }

  // Declared before the host, so it is destroyed after it. Evaluate writes its object file under a
  // relative name.
  tqtest::ScopedWorkDir dir;
  FakeLayoutHost host;
  LWObjReplacementHandler record{};
};

TEST_F(HandlerActivationTest, FillsTheSixSlotsAndStoresTheHost) {
  for (std::int32_t version : {0, 1, 4, -7}) {
    // Cleared for each version, so slots filled in one round cannot make the next round pass.
    record = {};
    EXPECT_EQ(TqLayoutHandlerActivate(version, &FakeLayoutHost::Global, &record, &host.module), 0);
    EXPECT_TRUE(record.create && record.destroy && record.copy && record.load && record.save &&
                record.evaluate);
  }
  EXPECT_EQ(host.module.hostGlobal, &FakeLayoutHost::Global);
  EXPECT_EQ(host.module.handlerRecord, &record);
  EXPECT_EQ(tq::TheLayoutModule().currentModule, &host.module);
}

TEST_F(HandlerActivationTest, CallbacksRunAnInstanceThroughItsLife) {
  TqLayoutHandlerActivate(2, &FakeLayoutHost::Global, &record, &host.module);
  const LWItemID source = host.addItem(LW_ITEM_OBJECT, "Source", {0, 0, 0});
  const LWItemID target = host.addItem(LW_ITEM_LIGHT, "Light", {0, 4, 0});
  LWInstance a = record.create(nullptr, source);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(static_cast<tq::BoltInstance*>(a)->module, &host.module);

  char hex[32];
  // Built from the id the host handed out, so the line read in and the line saved can be compared
  // as text.
  std::snprintf(hex, sizeof hex, "  Target 0x%X", target);
  const std::vector<std::string> lines = {"Version 1", "StrikeMode 0", "Name bolt.lwo", hex, "End"};
  tqtest::LoadLines(*static_cast<tq::BoltInstance*>(a), lines);

  LWInstance b = record.create(nullptr, source);
  EXPECT_EQ(record.copy(a, b), 0);
  // The source goes before the copy is saved, so the copy must hold its settings without relying
  // on the source.
  record.destroy(a);
  const auto saved = tqtest::SaveLines(*static_cast<tq::BoltInstance*>(b));
  // Five lines went in but fourteen come out: saving writes the full block, including settings the
  // input left out. Stopping here on a mismatch also protects the indexing below.
  ASSERT_EQ(saved.size(), 14u);
  EXPECT_EQ(saved[2], "Name bolt.lwo");
  EXPECT_EQ(saved[3], hex);

  LWObjReplacementAccess access = tqtest::AccessFor(source, 1);
  record.evaluate(b, &access);
  ASSERT_NE(access.newFilename, nullptr);
  EXPECT_STREQ(access.newFilename, "bolt.lwo");
  const tqtest::LwobObject obj = tqtest::ParseLwob(tqtest::ReadFile("bolt.lwo"));
  ASSERT_TRUE(obj.valid) << obj.error;
  EXPECT_GT(obj.polygons.size(), 0u);
  record.destroy(b);
}

TEST_F(HandlerActivationTest, CallbacksTolerateNullArguments) {
  TqLayoutHandlerActivate(2, &FakeLayoutHost::Global, &record, &host.module);
  record.destroy(nullptr);
  EXPECT_EQ(record.copy(nullptr, nullptr), 0);
  EXPECT_EQ(record.load(nullptr, nullptr), 0);
  EXPECT_EQ(record.save(nullptr, nullptr), 0);
  record.evaluate(nullptr, nullptr);
  LWInstance a = record.create(nullptr, 0);
  EXPECT_EQ(record.load(a, nullptr), 0);
  record.evaluate(a, nullptr);
  record.destroy(a);
}

TEST_F(HandlerActivationTest, InstancesMadeBeforeAnyActivationAreInert) {
  tq::TheLayoutModule().currentModule = nullptr;
  LWObjReplacementHandler filled{};
  // Fills the callbacks without naming a current module, so create runs while that pointer is
  // still null.
  tq::FillHandlerRecord(filled);
  LWInstance a = filled.create(nullptr, 1);
  ASSERT_NE(a, nullptr);
  LWObjReplacementAccess access = tqtest::AccessFor(1, 1);
  filled.evaluate(a, &access);
  EXPECT_EQ(access.newFilename, nullptr);
  EXPECT_FALSE(tqtest::FileExists("tquill.lwo"));
  filled.destroy(a);
}

TEST_F(HandlerActivationTest, ActivationWithoutStateOrRecordIsSafe) {
  EXPECT_EQ(TqLayoutHandlerActivate(2, &FakeLayoutHost::Global, nullptr, &host.module), 0);
  EXPECT_EQ(TqLayoutHandlerActivate(2, &FakeLayoutHost::Global, &record, nullptr), 0);
  EXPECT_EQ(tq::TheLayoutModule().currentModule, nullptr);
  // The call with null state still filled the record.
  EXPECT_NE(record.create, nullptr);
}

TEST_F(HandlerActivationTest, InterfaceActivationReturnsZero) {
  tq::BoltInstance instance;
  EXPECT_EQ(TqLayoutInterfaceActivate(2, &FakeLayoutHost::Global, &instance, &host.module), 0);
  EXPECT_EQ(TqLayoutInterfaceActivate(0, nullptr, nullptr, nullptr), 0);
}

TEST(LayoutModuleContext, StartsWithTheLoadTimeValues) {
  const tq::LayoutModule fresh;
  EXPECT_EQ(fresh.currentModule, nullptr);
  EXPECT_EQ(fresh.lastItemCount, 0);
  EXPECT_FALSE(fresh.clipboardHoldsCopy);
  EXPECT_EQ(fresh.ParameterClipboard.item, LW_NULL_ITEM);
  EXPECT_EQ(fresh.strikeRandom.state(), 1u);
}

TEST(LayoutModuleContext, ClipboardReadsDefaultTgt) {
  tqtest::ScopedWorkDir dir;
  // Must exist before the module is constructed, because the clipboard's parameters pick up the
  // file's values during construction.
  tqtest::WriteFile("default.tgt", "Branches 5\n");
  const tq::LayoutModule fresh;
  EXPECT_EQ(fresh.ParameterClipboard.parameters.Branches, 5);
}

}  // namespace
