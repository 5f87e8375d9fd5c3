// The Layout dialogs on the platform's own windows (the Win32 toolkit, under Wine): each
// dialog is built as its template says, and a second thread types, clicks and presses OK
// as a person would, through the platform's controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dialog_test_host.h"
#include "dialogs/assign_targets_dialog.h"
#include "dialogs/assign_targets_template.h"
#include "dialogs/copy_paste_parameters_dialog.h"
#include "dialogs/copy_paste_parameters_template.h"
#include "dialogs/product_text.h"
#include "dialogs/random_strike_dialog.h"
#include "dialogs/random_strike_template.h"
#include "dialogs/specify_range_dialog.h"
#include "dialogs/specify_range_template.h"
#include "dialogs/strike_frame_bits.h"
#include "dialogs/strike_sequence_dialog.h"
#include "dialogs/strike_sequence_template.h"
#include "dialogs/target_parameters_dialog.h"
#include "dialogs/target_parameters_template.h"
#include "fixed_text.h"
#include "layout_check.h"
#include "user_thread.h"
#include "win32/win32_toolkit.h"

namespace tqtest {
namespace {

// These ids serve twice: scripts press the buttons by them, and the tests expect the same values
// as the result of the modal run.
constexpr int kOk = tq::ui::kIdOk;
constexpr int kCancel = tq::ui::kIdCancel;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// GoogleTest builds a new fixture for each test, so edits to the instance or the target do not
// carry over into the next one. Members are destroyed in reverse order, so the target and the
// instance go before the toolkit and the host they were set up with.
class Win32Dialogs : public ::testing::Test {
 protected:
  // The items are added in an order that is not alphabetical, which lets a test tell a sorted list
  // from an unsorted one. Only the id of ball is kept, since it is the item that becomes a target.
  Win32Dialogs() {
    host.addItem(LW_ITEM_OBJECT, "Source");
    ball = host.addItem(LW_ITEM_OBJECT, "ball");
    host.addItem(LW_ITEM_LIGHT, "Lamp");
    instance = host.newInstance();
    target = tq::NewTargetEntry(ball);
  }
  // Runs the dialog modally on this thread while the script plays the user; what went
  // wrong for the user fails the test.
  int Run(tq::ui::Dialog& dialog, const UserThread::Script& script) {
    // The script's thread must exist before runModal, which does not return until the dialog
    // closes; without it nobody would press a button. Its default argument names the current
    // thread as the one whose windows it drives.
    UserThread user(script);
    const int result = dialog.runModal();
    // Failures are collected on the script's thread but reported here, on the test's thread, where
    // an active SCOPED_TRACE adds its text to them.
    const std::vector<std::string> failures = user.finish();
    EXPECT_TRUE(failures.empty()) << Joined(failures);
    return result;
  }

  tqdialogs::DialogTestHost host;
  tq::ui::Win32Toolkit toolkit;
  LWItemID ball = 0;
  std::unique_ptr<tq::BoltInstance> instance;
  tq::TargetPtr target;
};

// Every dialog of the module, opened on the platform's windows and compared with its
// template, then cancelled.
TEST_F(Win32Dialogs, EveryDialogIsBuiltAsItsTemplateSays) {
  // The factories below capture these by reference, so both must outlive every dialog made in the
  // loop.
  tq::CopyPasteSelection selection;
  std::vector<tq::TargetEntry*> targets = {target.get()};
  // Each row holds a factory and not a finished dialog, so a dialog is built only when its turn
  // comes and is destroyed before the next. The template is held by reference, so the comparison
  // uses the module's own object and not a copy.
  const struct {
    const char* name;
    const tq::ui::DialogTemplate& dialogTemplate;
    std::function<std::unique_ptr<tq::ui::Dialog>()> make;
  } dialogs[] = {
      {"Assign Targets", tq::kAssignTargetsTemplate,
       [&] { return std::make_unique<tq::AssignTargetsDialog>(toolkit, *instance); }},
      {"Set Target Parameters", tq::kTargetParametersTemplate,
       [&] {
         return std::make_unique<tq::TargetParametersDialog>(toolkit, *instance, targets, 0);
       }},
      {"Strike Sequence", tq::kStrikeSequenceTemplate,
       [&] { return std::make_unique<tq::StrikeSequenceDialog>(toolkit, *instance, *target); }},
      {"Random Strike", tq::kRandomStrikeTemplate,
       [&] { return std::make_unique<tq::RandomStrikeDialog>(toolkit, *instance, *target); }},
      {"Copy/Paste Parameters", tq::kCopyPasteParametersTemplate,
       [&] { return std::make_unique<tq::CopyPasteParametersDialog>(toolkit, selection); }},
      {"Specify Range", tq::kSpecifyRangeTemplate,
       [&] { return std::make_unique<tq::SpecifyRangeDialog>(toolkit, 1u, 10u); }},
  };
  for (const auto& d : dialogs) {
    // Names the dialog in any failure raised during this pass, as all rows share the same
    // expectations.
    SCOPED_TRACE(d.name);
    const auto dialog = d.make();
    const tq::ui::DialogTemplate& t = d.dialogTemplate;
    EXPECT_EQ(Run(*dialog,
                  [&t](UserThread& user) {
                    HWND w = user.waitForDialog();
                    if (!w) return;
                    // Each difference becomes a failure of its own, so one run lists everything
                    // wrong with a dialog's layout.
                    for (const std::string& difference : CheckLayout(w, t)) user.fail(difference);
                    user.press(w, kCancel);
                    user.waitUntilClosed(w);
                  }),
              kCancel);
  }
}

TEST_F(Win32Dialogs, TheModuleIconIsThereForTheIconControls) {
  // A null module handle means the running program, so this looks for the icon among the test
  // program's own resources. Icons loaded by id are found under the group type, not under the
  // single images.
  EXPECT_NE(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(tq::kModuleIconResource),
                          RT_GROUP_ICON),
            nullptr);
}

TEST_F(Win32Dialogs, AssignTargetsTakesTypedNameAddedTargetAndStrikeMode) {
  using namespace tq::assign_targets;
  // The dialog is given the fixture's instance itself, so the outcome is read from the instance
  // after OK and not from the dialog.
  tq::AssignTargetsDialog dialog(toolkit, *instance);
  EXPECT_EQ(Run(dialog,
                [](UserThread& user) {
                  HWND w = user.waitForDialog();
                  if (!w) return;
                  user.type(w, kSourceName, "storm.lwo");
                  // Sorted as the platform sorts: ball, Lamp, Source.
                  if (user.rowText(w, kItemsInScene, 0) != "ball")
                    user.fail("first item is " + user.rowText(w, kItemsInScene, 0));
                  // Source was added to the host first, so ball in row 0 shows that the list has
                  // been sorted. The order ignores case: by character codes the L of Lamp (76)
                  // would come before the b of ball (98).
                  user.clickRow(w, kItemsInScene, 0);
                  user.press(w, kAdd);
                  // This button stands for strike mode 2, the value expected in the instance at
                  // the end.
                  user.press(w, kOneTarget);
                  user.press(w, kOk);
                  user.waitUntilClosed(w);
                }),
            kOk);
  EXPECT_EQ(tq::FixedText(instance->Name), "storm.lwo");
  // A missing target must stop the test here, because the next line indexes the list.
  ASSERT_EQ(instance->targets.size(), 1u);
  EXPECT_EQ(instance->targets[0]->item, ball);
  EXPECT_EQ(instance->StrikeMode, 2);
}

TEST_F(Win32Dialogs, SetParametersOpensAChildDialogAboveTheFirst) {
  using namespace tq::assign_targets;
  // Added before the dialog is built, so that the target list has a row 0 for the script to
  // select; the parameters button is pressed with that row selected.
  instance->targets.push_back(tq::NewTargetEntry(ball));
  tq::AssignTargetsDialog dialog(toolkit, *instance);
  EXPECT_EQ(Run(dialog,
                [](UserThread& user) {
                  HWND parent = user.waitForDialog();
                  if (!parent) return;
                  user.clickRow(parent, kTargets, 0);
                  user.press(parent, kSetParameters);
                  HWND child = user.waitForDialog({parent});
                  if (!child) return;
                  // Both checks need the child on the screen: its owner is enabled again when it
                  // closes, and a destroyed window has no owner to ask for.
                  if (IsWindowEnabled(parent)) user.fail("the first dialog is not disabled");
                  if (GetWindow(child, GW_OWNER) != parent) user.fail("child not owned");
                  user.type(child, tq::target_parameters::kTwist, "0.25");
                  user.type(child, tq::target_parameters::kBranches, "7");
                  user.press(child, kOk);
                  // The parent cannot take a click while it is disabled, so the child has to be
                  // gone before the script presses the parent's OK.
                  user.waitUntilClosed(child);
                  user.press(parent, kOk);
                  user.waitUntilClosed(parent);
                }),
            kOk);
  ASSERT_EQ(instance->targets.size(), 1u);
  // Read from the instance after both dialogs were confirmed, so the typed values must have passed
  // from the child through the parent.
  EXPECT_DOUBLE_EQ(instance->targets[0]->parameters.Twist, 0.25);
  EXPECT_EQ(instance->targets[0]->parameters.Branches, 7);
}

// A field checked as it is left: the platform's focus change brings the warning, the click
// that moved the focus is lost, and the dialog stays until the value passes.
TEST_F(Win32Dialogs, AWarningKeepsTheDialogOpenUntilTheFieldPasses) {
  using namespace tq::strike_sequence;
  // Declared outside the run, so that its working values can still be read after the window has
  // closed.
  tq::StrikeSequenceDialog dialog(toolkit, *instance, *target);
  std::string warning;
  EXPECT_EQ(Run(dialog,
                [&warning](UserThread& user) {
                  HWND w = user.waitForDialog();
                  if (!w) return;
                  // The first whole number above the limit of 100. The value is not checked while
                  // typing; the press on OK below takes the focus from the field and so brings the
                  // warning.
                  user.type(w, kProbability, "101");
                  user.press(w, kOk);
                  // The dialog itself is excluded from the search, so the window found is the
                  // message box above it. Its text is kept for the comparison after the run.
                  warning = user.answerMessageBox({w}, IDOK);
                  // Leaves time for a close that might follow the warning; checking at once could
                  // find the window still there just before it went.
                  Sleep(300);
                  if (!IsWindow(w)) return user.fail("the dialog closed on a bad value");
                  user.type(w, kProbability, "40");
                  user.press(w, kOk);
                  user.waitUntilClosed(w);
                }),
            kOk);
  EXPECT_EQ(warning, "Please enter a number between 0 and 100.");
  // The field takes a percentage but the value is stored as a fraction, so a typed 40 becomes 0.4.
  EXPECT_DOUBLE_EQ(dialog.working().StrikeProbability, 0.4);
}

TEST_F(Win32Dialogs, StrikeSequenceClearsTheFramesClickedWithControl) {
  using namespace tq::strike_sequence;
  tq::StrikeSequenceDialog dialog(toolkit, *instance, *target);
  EXPECT_EQ(Run(dialog,
                [](UserThread& user) {
                  HWND w = user.waitForDialog();
                  if (!w) return;
                  // Rows count from 0 and frames from 1, so row 1 is frame 2 and row 3 is frame 4.
                  user.clickRow(w, kFrameList, 1);
                  // With the control key held, the click adds to the selection; a plain click
                  // would drop row 1 and leave one frame to clear.
                  user.clickRow(w, kFrameList, 3, true);
                  user.press(w, kClearFrames);
                  // The press is only posted, so the list needs a moment to change before its rows
                  // are read.
                  Sleep(200);
                  // The row between the two clicked ones must keep its mark, which tells two
                  // single picks from a range running from row 1 to row 3.
                  if (user.rowText(w, kFrameList, 1) != "[  ] 2" ||
                      user.rowText(w, kFrameList, 3) != "[  ] 4" ||
                      user.rowText(w, kFrameList, 2) != "[X] 3")
                    user.fail("rows after Clear Frames: " + user.rowText(w, kFrameList, 1) + ", " +
                              user.rowText(w, kFrameList, 2) + ", " +
                              user.rowText(w, kFrameList, 3));
                  user.press(w, kOk);
                  user.waitUntilClosed(w);
                }),
            kOk);
  // These calls take frame numbers, not rows: the cleared frames are 2 and 4, and their neighbours
  // 1 and 3 are still set.
  EXPECT_TRUE(tq::StrikeBit(dialog.working().strikeFrames, 1));
  EXPECT_FALSE(tq::StrikeBit(dialog.working().strikeFrames, 2));
  EXPECT_TRUE(tq::StrikeBit(dialog.working().strikeFrames, 3));
  EXPECT_FALSE(tq::StrikeBit(dialog.working().strikeFrames, 4));
}

TEST_F(Win32Dialogs, CopyPasteTakesTheTickedBoxes) {
  using namespace tq::copy_paste_parameters;
  tq::CopyPasteSelection selection;
  tq::CopyPasteParametersDialog dialog(toolkit, selection);
  EXPECT_EQ(Run(dialog,
                [](UserThread& user) {
                  HWND w = user.waitForDialog();
                  if (!w) return;
                  // The boxes start out ticked, so one press clears each of them.
                  user.press(w, kSurface);
                  user.press(w, kBranchSeed);
                  // Presses are posted, so the state of the box is read only after a pause.
                  Sleep(100);
                  if (user.isChecked(w, kSurface)) user.fail("Surface still ticked");
                  user.press(w, kOk);
                  user.waitUntilClosed(w);
                }),
            kOk);
  // The two pressed boxes end at 0, while twist, which the script never touched, keeps its 1; this
  // shows that OK writes each box separately.
  EXPECT_EQ(selection.surface, 0);
  EXPECT_EQ(selection.branchSeed, 0);
  EXPECT_EQ(selection.twist, 1);
}

TEST_F(Win32Dialogs, SpecifyRangeTakesTheTypedFrames) {
  using namespace tq::specify_range;
  tq::SpecifyRangeDialog dialog(toolkit, 1u, 10u);
  EXPECT_EQ(Run(dialog,
                [](UserThread& user) {
                  HWND w = user.waitForDialog();
                  if (!w) return;
                  // Both numbers differ from the starting range of 1 to 10, so a dialog that
                  // ignored the typing would fail the checks below.
                  user.type(w, kStartFrame, "3");
                  user.type(w, kEndFrame, "8");
                  user.press(w, kOk);
                  user.waitUntilClosed(w);
                }),
            kOk);
  EXPECT_EQ(dialog.startFrame(), 3u);
  EXPECT_EQ(dialog.endFrame(), 8u);
}

TEST_F(Win32Dialogs, RandomStrikeOkAndEscapeCancel) {
  using namespace tq::random_strike;
  {
    // The inner block destroys this dialog before a second one is built on the same instance and
    // target.
    tq::RandomStrikeDialog dialog(toolkit, *instance, *target);
    EXPECT_EQ(Run(dialog,
                  [](UserThread& user) {
                    HWND w = user.waitForDialog();
                    if (!w) return;
                    user.press(w, kStrikeSequence);
                    user.press(w, kOk);
                    user.waitUntilClosed(w);
                  }),
              kOk);
  }
  tq::RandomStrikeDialog dialog(toolkit, *instance, *target);
  EXPECT_EQ(Run(dialog,
                [](UserThread& user) {
                  HWND w = user.waitForDialog();
                  if (!w) return;
                  // Posted to the window itself, with no button involved, so the script does not
                  // wait for the close to be handled. The run must still give the same result as
                  // the Cancel button.
                  PostMessageA(w, WM_CLOSE, 0, 0);  // the system menu's Close
                  user.waitUntilClosed(w);
                }),
            kCancel);
}

}  // namespace
}  // namespace tqtest
