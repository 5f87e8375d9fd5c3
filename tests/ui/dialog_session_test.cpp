/*
 * Plays the host's part against the platform toolkit, which reaches the host through a table of C
 * functions found by name. Running a dialog calls the table's runDialog with a session, and the
 * fake host answers by performing the next of its queued steps on that session. Message boxes go
 * through the same table and are recorded. The host is installed before the toolkit is made, and
 * the global pointer to it is cleared at the end of a test because the host is a local.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/platform_toolkit.h"
#include "test_dialog.h"

namespace tq::ui {
namespace {

using test::TestDialog;

// A host's side of the protocol: a list of steps per dialog level, performed through the
// plain-C session only.
struct FakeHost {
  std::vector<std::function<void(const TQDialogSession&)>> levels;
  // Index of the step list for the next dialog to open, counted in order of opening, not by depth.
  std::size_t next = 0;
  std::vector<std::string> boxes;
  // Used for OK/Cancel boxes; other boxes are answered with OK.
  std::int32_t boxAnswer = TQ_ID_CANCEL;
  TQPlatformUI table{};
};

// Lookup receives no context pointer of its own, so the current host has to be reachable from
// here.
FakeHost* gHost = nullptr;

// Answers null for other names, and for the table's name too while no host is installed.
void* Lookup(const char* name, std::int32_t) {
  if (gHost && std::string(name) == TQ_PLATFORM_UI_NAME) return &gHost->table;
  return nullptr;
}

// The table keeps the host's address as its data, so the host must stay where it is for as long as
// the table is used. The lambdas capture nothing, which lets them convert to plain function
// pointers; they get the host back from data.
void InstallHost(FakeHost& host) {
  gHost = &host;
  host.table.data = &host;
  host.table.messageBox = [](void* data, const char* text, const char* title,
                             std::int32_t buttons) -> std::int32_t {
    auto& h = *static_cast<FakeHost*>(data);
    h.boxes.push_back(std::string(title) + ": " + text);
    return buttons == TQ_MB_OKCANCEL ? h.boxAnswer : TQ_ID_OK;
  };
  host.table.runDialog = [](void* data, const TQDialogSession* s) {
    auto& h = *static_cast<FakeHost*>(data);
    // The index moves on before the step runs, so a dialog opened from inside that step takes the
    // following entry. With no entry left the function returns at once, leaving the dialog
    // untouched.
    if (h.next < h.levels.size()) h.levels[h.next++](*s);
  };
}

TEST(DialogSession, HostReadsAndDrivesThroughTheTable) {
  FakeHost host;
  InstallHost(host);
  auto ui = MakePlatformToolkit(&Lookup);
  TestDialog dialog(*ui);
  // Runs inside the host's press of "Action" below, so the rows and the box's answer are already
  // in place when that press returns.
  dialog.onAction = [](TestDialog& self, int) {
    self.window().addRow(test::kList, "beta", 0);
    self.window().addRow(test::kList, "Alpha", 0);
    if (self.messageBox("Go on?", "Ask", MessageButtons::OkCancel) == kIdOk)
      self.window().setText(test::kName, "answered ok");
  };
  host.levels.push_back([](const TQDialogSession& s) {
    void* d = s.data;
    EXPECT_EQ(s.resourceId(d), 900);
    EXPECT_STREQ(s.title(d), "Test Dialog");
    EXPECT_STREQ(s.caption(d), "Test Dialog");
    EXPECT_EQ(s.isOpen(d), 1);
    const std::int32_t count = s.findControl(d, "Count");
    EXPECT_EQ(count, test::kCount);
    EXPECT_EQ(s.controlKind(d, count), TQ_CTL_EDIT);
    // An unknown id or name gets a distinct "none" value instead of an error.
    EXPECT_EQ(s.controlKind(d, 12345), TQ_CTL_NONE);
    EXPECT_EQ(s.findControl(d, "nothing"), TQ_NO_CONTROL);
    EXPECT_EQ(s.findControl(d, nullptr), TQ_NO_CONTROL);
    // The controls a host can list, by the names that find them; labels name the field after
    // them, a field without a label goes by its id.
    std::vector<std::string> names;
    // Taking each listed name back through findControl shows that a host can address the control
    // by it.
    for (std::int32_t i = 0; i < s.controlCount(d); ++i) {
      const std::int32_t id = s.controlAt(d, i);
      names.emplace_back(s.controlName(d, id));
      EXPECT_EQ(s.findControl(d, names.back().c_str()), id) << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Count", "Ratio", "13", "20", "21", "22",
                                               "Box", "First", "Second", "Other", "Action", "Off",
                                               "OK", "Cancel"}));
    // One past the last index and a negative index are both answered, not undefined.
    EXPECT_EQ(s.controlAt(d, s.controlCount(d)), TQ_NO_CONTROL);
    EXPECT_EQ(s.controlAt(d, -1), TQ_NO_CONTROL);
    EXPECT_STREQ(s.text(d, count), "3");
    EXPECT_EQ(s.typeText(d, count, "12"), TQ_ACT_DONE);
    EXPECT_EQ(s.focus(d), count);
    EXPECT_EQ(s.isEnabled(d, test::kOff), 0);
    // A disabled control and a missing one are told apart by the result.
    EXPECT_EQ(s.press(d, test::kOff), TQ_ACT_DISABLED);
    EXPECT_EQ(s.press(d, 4242), TQ_ACT_NO_CONTROL);
    EXPECT_EQ(s.press(d, s.findControl(d, "Action")), TQ_ACT_DONE);
    EXPECT_STREQ(s.text(d, test::kName), "start");  // the host answered Cancel
    EXPECT_EQ(s.rowCount(d, test::kList), 2);
    // "Alpha" was added after "beta" yet is expected first.
    EXPECT_STREQ(s.rowText(d, test::kList, 0), "Alpha");
    EXPECT_EQ(s.findRow(d, test::kList, "beta"), 1);
    EXPECT_EQ(s.findRow(d, test::kList, "gamma"), -1);
    EXPECT_EQ(s.clickRow(d, test::kList, 0, 0), TQ_ACT_DONE);
    // With the control key the click adds row 1 to the selection and moves the focus there; row 0
    // stays selected.
    EXPECT_EQ(s.clickRow(d, test::kList, 1, TQ_KEY_CONTROL), TQ_ACT_DONE);
    EXPECT_EQ(s.isRowSelected(d, test::kList, 0), 1);
    EXPECT_EQ(s.isRowSelected(d, test::kList, 1), 1);
    EXPECT_EQ(s.focusRow(d, test::kList), 1);
    // The list has two rows, so index 2 is just past the end.
    EXPECT_EQ(s.clickRow(d, test::kList, 2, 0), TQ_ACT_NO_ROW);
    EXPECT_EQ(s.tick(d, test::kBox, 1), TQ_ACT_DONE);
    EXPECT_EQ(s.isChecked(d, test::kBox), 1);
    EXPECT_EQ(s.chooseRadio(d, test::kFirstRadio), TQ_ACT_DONE);
    EXPECT_EQ(s.press(d, TQ_ID_OK), TQ_ACT_DONE);
    EXPECT_EQ(s.isOpen(d), 0);
    // The session still answers after OK has closed the dialog, here with a result that says so.
    EXPECT_EQ(s.press(d, TQ_ID_OK), TQ_ACT_CLOSED);
  });
  // The values typed through the session reach the members only through OK: "12" becomes 12, the
  // tick 1, and the first radio button index 0.
  EXPECT_EQ(dialog.runModal(), kIdOk);
  EXPECT_EQ(dialog.count, 12);
  EXPECT_EQ(dialog.box, 1);
  EXPECT_EQ(dialog.radio, 0);
  EXPECT_EQ(host.boxes, (std::vector<std::string>{"Ask: Go on?"}));
  // The toolkit records what the host answered.
  ASSERT_EQ(ui->messages().size(), 1u);
  EXPECT_EQ(ui->messages()[0].answer, kIdCancel);
  gHost = nullptr;
}

TEST(DialogSession, ChildDialogsCallRunDialogAgainFromInsideTheAction) {
  FakeHost host;
  InstallHost(host);
  auto ui = MakePlatformToolkit(&Lookup);
  TestDialog outer(*ui);
  int childResult = 0;
  outer.onAction = [&](TestDialog& self, int) {
    TestDialog child(*ui);
    // Blocks until the child is closed, so the host's press in the outer step does not return
    // before the child's whole step has run.
    childResult = child.runModal(&self);
  };
  std::vector<std::string> order;
  host.levels.push_back([&](const TQDialogSession& s) {
    order.push_back("outer");
    s.press(s.data, test::kAction);
    order.push_back("back in outer");
    // The child's OK ends the child alone; the outer dialog remains open and usable.
    EXPECT_EQ(s.isOpen(s.data), 1);
    s.press(s.data, TQ_ID_CANCEL);
  });
  host.levels.push_back([&](const TQDialogSession& s) {
    order.push_back("child");
    s.typeText(s.data, test::kCount, "7");
    s.press(s.data, TQ_ID_OK);
  });
  EXPECT_EQ(outer.runModal(), kIdCancel);
  EXPECT_EQ(childResult, kIdOk);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "child", "back in outer"}));
  gHost = nullptr;
}

TEST(DialogSession, HostThatStopsEarlyCancelsTheDialog) {
  FakeHost host;
  InstallHost(host);
  // Types a valid 30 but returns without pressing OK or Cancel. The toolkit then takes the dialog
  // as cancelled, and count keeps its 3.
  host.levels.push_back([](const TQDialogSession& s) { s.typeText(s.data, test::kCount, "30"); });
  auto ui = MakePlatformToolkit(&Lookup);
  TestDialog dialog(*ui);
  EXPECT_EQ(dialog.runModal(), kIdCancel);
  EXPECT_EQ(dialog.count, 3);
  gHost = nullptr;
}

TEST(DialogSession, WithoutTheServiceDialogsCancelAndBoxesAnswerOk) {
  // Covers both ways to lack the service: no lookup function at all, and one that finds nothing
  // because gHost is null. The cast gives both list elements the same type.
  for (LWGlobalFunc* global : {static_cast<LWGlobalFunc*>(nullptr), &Lookup}) {
    gHost = nullptr;
    auto ui = MakePlatformToolkit(global);
    TestDialog dialog(*ui);
    EXPECT_EQ(dialog.runModal(), kIdCancel);
    // The dialog's own cancel handling still runs, once, even though no host ever showed it.
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(ui->messageBox("q", "t", MessageButtons::OkCancel, nullptr), kIdOk);
  }
}

// The opposite direction: a headless toolkit offered as a host's table. It can answer boxes but
// has no runDialog.
TEST(DialogSession, PlatformTableOfAHeadlessToolkit) {
  HeadlessToolkit ui;
  ui.queueAnswer(kIdCancel);
  const TQPlatformUI table = PlatformTableOf(ui);
  EXPECT_EQ(table.runDialog, nullptr);
  EXPECT_EQ(table.messageBox(table.data, "Sure?", "Ask", TQ_MB_OKCANCEL), TQ_ID_CANCEL);
  // The queued Cancel was used up by the first box, so this one gets OK.
  EXPECT_EQ(table.messageBox(table.data, "Note", "Tell", TQ_MB_OK), TQ_ID_OK);
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[0].text, "Sure?");
  // The table's messageBox takes no owner, so none is recorded.
  EXPECT_EQ(ui.messages()[0].owner, "");
}

}  // namespace
}  // namespace tq::ui
