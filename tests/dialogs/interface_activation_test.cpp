/*
 * Activates the module's interface with the test's own runDialog in the platform table, so the
 * dialog is worked purely through the C session functions. The tests then look at what is left in
 * the instance and at the return value, which is 0 for OK, for Cancel and for a host without the
 * service.
 */
#include <gtest/gtest.h>

#include "dialog_test_host.h"
#include "dialogs/assign_targets_template.h"
#include "interface_activation.h"

namespace tqdialogs {
namespace {

using namespace tq::assign_targets;

// Drives each dialog the module runs through the plain-C session, as a host does.
struct SessionHost {
  // One script for each dialog, in the order in which they are run. The index moves on before the
  // script is called, so a dialog opened from within a script would take the next one. A dialog
  // beyond the end of the list gets no action.
  std::vector<std::function<void(const TQDialogSession&)>> levels;
  std::size_t next = 0;
  static void Run(void* data, const TQDialogSession* s) {
    auto& self = *static_cast<SessionHost*>(data);
    if (self.next < self.levels.size()) self.levels[self.next++](*s);
  }
};

TEST(InterfaceActivation, RunsAssignTargetsThroughTheHostsSession) {
  DialogTestHost host;
  const LWItemID lamp = host.addItem(LW_ITEM_LIGHT, "Lamp");
  host.addItem(LW_ITEM_OBJECT, "Rod");
  SessionHost session;
  host.platform.data = &session;
  host.platform.runDialog = &SessionHost::Run;
  // Controls are looked up by their caption, and the ids found are passed back to the session. The
  // light is picked by its text, so the row order of the list does not matter.
  session.levels.push_back([](const TQDialogSession& s) {
    EXPECT_EQ(s.resourceId(s.data), 104);
    const std::int32_t items = s.findControl(s.data, "Items in Scene");
    EXPECT_EQ(items, kItemsInScene);
    EXPECT_EQ(s.clickRow(s.data, items, s.findRow(s.data, items, "Lamp"), 0), TQ_ACT_DONE);
    EXPECT_EQ(s.press(s.data, s.findControl(s.data, "> Add >")), TQ_ACT_DONE);
    EXPECT_EQ(s.chooseRadio(s.data, s.findControl(s.data, "Nearest Target")), TQ_ACT_DONE);
    EXPECT_EQ(s.press(s.data, TQ_ID_OK), TQ_ACT_DONE);
  });
  auto instance = host.newInstance();
  EXPECT_EQ(TqLayoutInterfaceActivate(4, host.module.hostGlobal, instance.get(), &host.module), 0);
  ASSERT_EQ(instance->targets.size(), 1u);
  EXPECT_EQ(instance->targets.front()->item, lamp);
  EXPECT_EQ(instance->StrikeMode, 1);
}

TEST(InterfaceActivation, ReturnsZeroWhetherCancelledOrUnserved) {
  DialogTestHost host;
  const LWItemID rod = host.addItem(LW_ITEM_OBJECT, "Rod");
  auto instance = host.newInstance({rod});
  SessionHost session;
  host.platform.data = &session;
  host.platform.runDialog = &SessionHost::Run;
  session.levels.push_back([](const TQDialogSession& s) {
    s.press(s.data, s.findControl(s.data, "<< Remove All <<"));
    s.press(s.data, TQ_ID_CANCEL);
  });
  EXPECT_EQ(TqLayoutInterfaceActivate(0, host.module.hostGlobal, instance.get(), nullptr), 0);
  // The script removed the target before it pressed Cancel, so finding it here shows that the
  // removal was dropped.
  EXPECT_EQ(instance->targets.size(), 1u);
  // A host without our platform service: the dialog ends as Cancel.
  host.platform.runDialog = nullptr;
  EXPECT_EQ(TqLayoutInterfaceActivate(0, host.module.hostGlobal, instance.get(), nullptr), 0);
  EXPECT_EQ(instance->targets.size(), 1u);
  EXPECT_EQ(TqLayoutInterfaceActivate(0, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace tqdialogs
