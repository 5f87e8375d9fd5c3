/*
 * Drives the target parameters dialog over three targets and checks how its fields are shown,
 * checked, stored, saved and loaded. Unlike a dialog with a working copy, this one writes straight
 * into the entries it is given, so a test finds the results in copies after Run. Fields are read
 * back into the shown target on OK, on Save and when another target is chosen, and a field that
 * fails the check stops that action. Load goes the other way: it fills the target from the file
 * and then rewrites the fields, without checking ranges.
 */
#include <gtest/gtest.h>

#include "dialog_test_host.h"
#include "dialogs/target_parameters_dialog.h"
#include "dialogs/target_parameters_template.h"
#include "dialogs/target_settings_file.h"
#include "fixed_text.h"

namespace tqdialogs {
namespace {

using namespace tq::target_parameters;
using tq::ui::HeadlessWindow;
using tq::ui::kIdCancel;
constexpr int kOk = tq::ui::kIdOk;

class TargetParameters : public ::testing::Test {
 protected:
  TargetParameters() {
    for (const char* name : {"Alpha", "beta", "Gamma"}) {
      const LWItemID id = host.addItem(LW_ITEM_OBJECT, name);
      copies.push_back(tq::NewTargetEntry(id));
      copies.back()->row = int(copies.size()) - 1;
      // Branches becomes 1, 2 and 3, one more than the row, so the Branches field alone tells
      // which target is shown.
      copies.back()->parameters.Branches = int(copies.size());
    }
    instance = host.newInstance();
  }
  int Run(int initial, const std::function<void(HeadlessWindow&)>& drive) {
    // The dialog gets plain pointers while copies keeps ownership, so copies must not lose entries
    // during the run.
    std::vector<tq::TargetEntry*> views;
    for (auto& c : copies) views.push_back(c.get());
    host.ui.queueDriver(drive);
    tq::TargetParametersDialog dialog(host.ui, *instance, views, initial);
    return dialog.runModal();
  }

  DialogTestHost host;
  std::unique_ptr<tq::BoltInstance> instance;
  std::vector<tq::TargetPtr> copies;
};

TEST_F(TargetParameters, OpensOnTheInitialTargetAndOkWithoutChangesKeepsEveryValue) {
  copies[2]->StrikeRadius = 0.1234567;
  // 1.414 is the upper end of the range and must itself be accepted when OK reads it back.
  copies[2]->parameters.Twist = 1.414;
  copies[2]->parameters.SegLen = -2.5;
  copies[2]->parameters.BoltSeed = -4;
  copies[2]->parameters.BranchSeed = 77;
  tq::SetFixedText(copies[2]->Surface, "surfaces/metal one.srf");
  // A copy of the entry, because OK writes the fields back into the original even when nothing was
  // typed.
  const tq::TargetEntry before = *copies[2];
  EXPECT_EQ(Run(2,
                [](HeadlessWindow& w) {
                  EXPECT_EQ(Rows(w, kTarget), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
                  EXPECT_EQ(w.currentRow(kTarget), 2);
                  EXPECT_EQ(w.text(kTarget), "Gamma");
                  EXPECT_EQ(w.text(kBranches), "3");
                  EXPECT_EQ(w.text(kStrikeRadius), "0.123457");
                  EXPECT_EQ(w.text(kTwist), "1.414");
                  EXPECT_EQ(w.text(kSegmentLength), "-2.5");
                  EXPECT_EQ(w.text(kShapeSeed), "-4");
                  EXPECT_EQ(w.text(kBranchSeed), "77");
                  EXPECT_EQ(w.text(kSurfaceFile), "surfaces/metal one.srf");
                  EXPECT_FALSE(w.isEnabled(kPaste));
                  w.press(kOk);
                }),
            kOk);
  EXPECT_EQ(copies[2]->parameters.Branches, 3);
  EXPECT_DOUBLE_EQ(copies[2]->StrikeRadius, 0.123457);  // six decimals, as shown
  EXPECT_DOUBLE_EQ(copies[2]->parameters.Twist, before.parameters.Twist);
  EXPECT_DOUBLE_EQ(copies[2]->parameters.SegLen, before.parameters.SegLen);
  EXPECT_EQ(copies[2]->parameters.BoltSeed, -4);
  EXPECT_EQ(copies[2]->parameters.BranchSeed, 77);
  EXPECT_EQ(tq::FixedText(copies[2]->Surface), "surfaces/metal one.srf");
}

TEST_F(TargetParameters, OutOfRangeFieldsKeepTheDialogOpenWithTheFocusOnThem) {
  struct Case {
    int field;
    std::string text;
    const char* warning;
  };
  // Each text breaks a single rule while the other fields stay valid, so exactly one warning is
  // due. The limits are tried just outside: 33 against 32, 128 characters against 127. Zero is
  // refused with a sign or without a leading digit, though "0" and "0.0" pass.
  const Case cases[] = {
      {kBranches, "33", "Please enter an integer between 0 and 32."},
      // A surface path must come back the same from a scene or settings file.
      {kSurfaceFile, "glow\n.srf",
       "Please enter the Surface File without control characters (line breaks, tabs)."},
      {kSurfaceFile, "a\tb.srf",
       "Please enter the Surface File without control characters (line breaks, tabs)."},
      {kSurfaceFile, std::string(128, 's'),
       "Please enter a Surface File of at most 127 characters."},
      {kTwist, "1.5", "Please enter a number between 0 and 1.414."},
      {kTwist, "-0.1", "Please enter a number between 0 and 1.414."},
      {kStrikeRadius, "-0", "Please enter a number."},
      {kStrikeRadius, "+0", "Please enter a number."},
      {kSegmentLength, ".0", "Please enter a number."},
      {kShapeSeed, "1.5", "Please enter an integer."},
      {kBranchSeed, "", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    // Without this the messages of earlier cases would add to the count checked below.
    host.ui.clearMessages();
    EXPECT_EQ(Run(0,
                  [&](HeadlessWindow& w) {
                    w.typeText(c.field, c.text);
                    w.press(kOk);
                    EXPECT_TRUE(w.isOpen()) << c.text;
                    EXPECT_EQ(w.focus(), c.field) << c.text;
                    EXPECT_TRUE(w.isTextSelected(c.field)) << c.text;
                    // Cancel has to close the window even though the field still holds the refused
                    // text.
                    w.press(kIdCancel);
                  }),
              kIdCancel);
    ASSERT_EQ(host.ui.messages().size(), 1u) << c.text;
    EXPECT_EQ(host.ui.messages()[0].text, c.warning);
  }
}

TEST_F(TargetParameters, ZeroWrittenPlainlyAndHugeIntegersAreTaken) {
  Run(1, [](HeadlessWindow& w) {
    w.typeText(kBranches, "0");
    w.typeText(kStrikeRadius, " 0.0 ");
    w.typeText(kTwist, "0");
    w.typeText(kSegmentLength, "1e-3");
    // Integers without a range of their own are clamped to 32 bits without a warning: 99999999999
    // becomes 2147483647, and the negative one becomes -2147483648.
    w.typeText(kShapeSeed, "99999999999");
    w.typeText(kBranchSeed, "-99999999999");
    w.press(kOk);
  });
  EXPECT_TRUE(host.ui.messages().empty());
  const auto& p = copies[1]->parameters;
  EXPECT_EQ(p.Branches, 0);
  EXPECT_EQ(copies[1]->StrikeRadius, 0.0);
  EXPECT_EQ(p.Twist, 0.0);
  EXPECT_DOUBLE_EQ(p.SegLen, 0.001);
  EXPECT_EQ(p.BoltSeed, 2147483647);
  // Written as a subtraction because 2147483648 alone does not fit an int.
  EXPECT_EQ(p.BranchSeed, -2147483647 - 1);
}

TEST_F(TargetParameters, ReadBackNormalisesTheRealFields) {
  // Six decimals turn 0.0000004 into "0", and OK then stores that 0 in place of the small value.
  copies[0]->parameters.SegLen = 0.0000004;
  Run(0, [](HeadlessWindow& w) {
    EXPECT_EQ(w.text(kSegmentLength), "0");
    w.typeText(kStrikeRadius, "1e-3");
    // The range check uses the number as typed and not its rounded form, otherwise this would pass
    // as 0.
    w.typeText(kTwist, "-0.0000001");  // below the range, though it shows as 0
    w.press(kOk);
    EXPECT_TRUE(w.isOpen());
    EXPECT_EQ(w.text(kStrikeRadius), "1e-3");  // the reading stopped before rewriting
    w.typeText(kTwist, "0.25000");
    w.press(kOk);
  });
  EXPECT_EQ(copies[0]->parameters.SegLen, 0.0);
  EXPECT_DOUBLE_EQ(copies[0]->StrikeRadius, 0.001);
  EXPECT_DOUBLE_EQ(copies[0]->parameters.Twist, 0.25);
}

TEST_F(TargetParameters, SwitchingTargetsKeepsEditsAndAFailedSwitchStays) {
  Run(0, [](HeadlessWindow& w) {
    w.typeText(kBranches, "12");
    // Leaving Alpha stores the 12 in its entry first, which is why it is still there on the way
    // back.
    w.clickRow(kTarget, 1);
    EXPECT_EQ(w.text(kBranches), "2");
    w.clickRow(kTarget, 0);
    EXPECT_EQ(w.text(kBranches), "12");
    // 40 is above the limit of 32, so the switch cannot store it and must not happen.
    w.typeText(kBranches, "40");
    w.clickRow(kTarget, 2);
    EXPECT_EQ(w.currentRow(kTarget), 0);  // the box goes back to the target shown
    EXPECT_EQ(w.text(kTarget), "Alpha");
    EXPECT_EQ(w.focus(), kBranches);
    w.typeText(kBranches, "5");
    w.clickRow(kTarget, 2);
    EXPECT_EQ(w.text(kBranches), "3");
    w.press(kOk);
  });
  // The 12 stored by the first switch has been replaced by the 5 stored by the last one.
  EXPECT_EQ(copies[0]->parameters.Branches, 5);
  EXPECT_EQ(copies[2]->parameters.Branches, 3);
}

TEST_F(TargetParameters, BrowseSetsTheFieldAndEachButtonKeepsItsFolder) {
  // Outcomes are used up in the order queued: one file for the first Browse, a cancel for the
  // second and a cancel for Load.
  host.files.queueFile("surfaces/glow.srf");
  host.files.queueCancel();
  host.files.queueCancel();
  Run(0, [](HeadlessWindow& w) {
    w.press(kBrowse);
    EXPECT_EQ(w.text(kSurfaceFile), "surfaces/glow.srf");
    w.press(kBrowse);  // cancelled
    EXPECT_EQ(w.text(kSurfaceFile), "surfaces/glow.srf");
    w.press(kLoad);  // cancelled: the unstored field stays
    // The window is raised after each file dialog, cancelled or not.
    EXPECT_EQ(w.raisedCount(), 3);
    w.press(kOk);
  });
  EXPECT_EQ(tq::FixedText(copies[0]->Surface), "surfaces/glow.srf");
  const auto& r = host.files.records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].title, "Load Surface");
  EXPECT_EQ(r[0].filter, "*.srf");
  EXPECT_EQ(r[0].directory, ".");
  EXPECT_EQ(r[1].directory, "surfaces");  // where Browse was last used
  EXPECT_EQ(r[2].title, "Load Target Settings");
  EXPECT_EQ(r[2].filter, "*.tgt");
  EXPECT_EQ(r[2].directory, ".");  // Load keeps its own
}

TEST_F(TargetParameters, SaveAndLoadASettingsFile) {
  tq::SetFixedText(copies[1]->Surface, "with spaces/a b.srf");
  // A byte that differs from 0xFF is what makes the file contain a Strike line.
  copies[1]->strikeFrames[1] = 0;
  copies[1]->StrikeProbability = 0.5;
  host.files.queueFile("saved.tgt");
  host.files.queueFile("saved.tgt");
  Run(1, [](HeadlessWindow& w) {
    w.typeText(kTwist, "0.7");
    // Save reads the fields into the target before writing, so the file holds 0.7 without a press
    // of OK.
    w.press(kSave);
    w.clickRow(kTarget, 0);
    w.typeText(kBranches, "31");  // dropped by the load
    // Load replaces the fields without reading them first; the 31 never reaches the first target.
    w.press(kLoad);
    EXPECT_EQ(w.text(kTwist), "0.7");
    EXPECT_EQ(w.text(kBranches), "2");
    EXPECT_EQ(w.text(kSurfaceFile), "with spaces/a b.srf");
    w.press(kOk);
  });
  EXPECT_EQ(host.files.records()[0].title, "Save Target Settings");
  const auto lines = Lines(ReadText("saved.tgt"));
  // Eight number lines, the Surface line and one Strike line.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Twist 0.7");
  EXPECT_EQ(lines[8], "Surface with spaces/a b.srf");
  EXPECT_EQ(lines[9], "Strike 1 0");
  // The load brought the file's frames and probability into the first target.
  EXPECT_EQ(copies[0]->strikeFrames[1], 0);
  EXPECT_DOUBLE_EQ(copies[0]->StrikeProbability, 0.5);
  EXPECT_EQ(copies[0]->parameters.Branches, 2);
  EXPECT_DOUBLE_EQ(copies[1]->parameters.Twist, 0.7);
}

TEST_F(TargetParameters, SaveWithAFailingFieldWritesNothing) {
  host.files.queueFile("never.tgt");
  Run(0, [](HeadlessWindow& w) {
    // 99 fails the check that Save makes first, so nothing may be written under the queued name.
    w.typeText(kBranches, "99");
    w.press(kSave);
    EXPECT_EQ(w.focus(), kBranches);
    w.press(kIdCancel);
  });
  EXPECT_TRUE(ReadText("never.tgt").empty());
}

TEST_F(TargetParameters, LoadingAMissingFileStillReloadsTheFields) {
  host.files.queueFile("missing.tgt");
  Run(0, [](HeadlessWindow& w) {
    w.typeText(kBranches, "9");
    w.press(kLoad);
    // The missing file leaves the target at 1, and the fields are rewritten from it, so the typed
    // 9 is lost. Cancelling the file dialog would have kept it.
    EXPECT_EQ(w.text(kBranches), "1");
    w.press(kOk);
  });
  EXPECT_EQ(copies[0]->parameters.Branches, 1);
}

TEST_F(TargetParameters, ASurfacePathThatFillsItsFieldIsTakenWhole) {
  // 13 characters plus 114 make 127, the longest path accepted, with a blank inside to show that
  // it is not cut there.
  const std::string path = "/some folder/" + std::string(114, 's');
  ASSERT_EQ(path.size(), 127u);
  Run(0, [&](HeadlessWindow& w) {
    w.typeText(kSurfaceFile, path);
    w.press(kOk);
    EXPECT_FALSE(w.isOpen());
  });
  EXPECT_EQ(tq::FixedText(copies[0]->Surface), path);
}

TEST_F(TargetParameters, ValuesFromAFileAreRefusedOnlyWhenReadBack) {
  // Both values lie above what the fields accept, 32 and 1.414.
  WriteText("wild.tgt", "Branches 50\nTwist 3\n");
  host.files.queueFile("wild.tgt");
  Run(0, [](HeadlessWindow& w) {
    w.press(kLoad);
    EXPECT_EQ(w.text(kBranches), "50");
    EXPECT_TRUE(w.isOpen());
    // Now the fields are read, and the 50 that the load let in is refused.
    w.press(kOk);
    EXPECT_TRUE(w.isOpen());
    w.press(kIdCancel);
  });
  EXPECT_EQ(copies[0]->parameters.Branches, 50);  // the load itself went into the copy
}

}  // namespace
}  // namespace tqdialogs
