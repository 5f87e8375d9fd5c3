/*
 * Drives a small test dialog through the headless toolkit and checks what a user's actions do to
 * its controls and which notifications the dialog hears. A test queues a driver, then calls
 * runModal, which opens the dialog and hands its window to the driver; most checks therefore run
 * inside the driver, while the dialog is open. Results that outlast the dialog, such as its
 * fields, the return value and the toolkit's records, are checked after runModal returns. Drivers
 * and message box answers are queues, so the order in which they are added matters.
 */
#include <gtest/gtest.h>

#include "headless/headless_toolkit.h"
#include "test_dialog.h"

namespace tq::ui {
namespace {

using test::TestDialog;

// Runs the test dialog with rows A..E (sorted list), driving it with drive.
int RunWithRows(HeadlessToolkit& ui, TestDialog& dialog,
                const std::function<void(HeadlessWindow&)>& drive) {
  // The rows go in out of order and the sorted list arranges them as a, b, C, D, e, which are the
  // rows 0 to 4 that the tests count in. The driver may hold references to the arguments because
  // it runs before runModal returns.
  ui.queueDriver([&](HeadlessWindow& w) {
    for (const char* t : {"e", "C", "a", "D", "b"}) w.addRow(test::kList, t, 0);
    // Drops whatever was heard while the dialog opened and was filled, so that the counts in drive
    // start from zero.
    dialog.heard.clear();
    drive(w);
  });
  return dialog.runModal();
}

// One flag for each row in list order, so a whole selection can be compared in a single check.
std::vector<bool> Selection(const HeadlessWindow& w, int id) {
  std::vector<bool> out;
  for (int r = 0; r < w.rowCount(id); ++r) out.push_back(w.isRowSelected(id, r));
  return out;
}

// Counts how often the dialog heard n from control id; both must match, so the same notification
// from another control does not add to it.
int Count(const TestDialog& d, int id, Notification n) {
  int k = 0;
  for (const auto& [i, m] : d.heard) k += (i == id && m == n);
  return k;
}

TEST(HeadlessWindow, SortedRowsAndPrefixSearch) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  RunWithRows(ui, dialog, [](HeadlessWindow& w) {
    std::vector<std::string> texts;
    for (int r = 0; r < w.rowCount(test::kList); ++r) texts.push_back(w.rowText(test::kList, r));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "C", "D", "e"}));
    // The prefix search ignores case, so "c" finds "C" at row 2, while findRow below wants the
    // very same text.
    EXPECT_EQ(w.findRowPrefix(test::kList, "c"), 2);
    EXPECT_EQ(w.findRow(test::kList, "c"), -1);  // exact for drivers
    EXPECT_EQ(w.findRow(test::kList, "C"), 2);
    // An unsorted box keeps the order rows were added in.
    w.addRow(test::kPlain, "z", 0);
    w.addRow(test::kPlain, "a", 0);
    EXPECT_EQ(w.rowText(test::kPlain, 0), "z");
  });
}

TEST(HeadlessWindow, ExtendedSelectionClicks) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  RunWithRows(ui, dialog, [&](HeadlessWindow& w) {
    ASSERT_EQ(w.clickRow(test::kList, 1), ActionResult::Done);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{0, 1, 0, 0, 0}));
    // Control adds row 3 without dropping row 1, and makes row 3 the anchor for the shift-click
    // that follows.
    ASSERT_EQ(w.clickRow(test::kList, 3, kControl), ActionResult::Done);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{0, 1, 0, 1, 0}));
    EXPECT_EQ(w.focusRow(test::kList), 3);
    // Shift extends from the anchor (the last plain or control click) and drops the rest.
    ASSERT_EQ(w.clickRow(test::kList, 4, kShift), ActionResult::Done);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{0, 0, 0, 1, 1}));
    // Row 0 becomes the new anchor. Shift with control then adds rows 0 to 2 and keeps 3 and 4,
    // which were already selected, so all five end up selected.
    w.clickRow(test::kList, 0, kControl);
    ASSERT_EQ(w.clickRow(test::kList, 2, kShift | kControl), ActionResult::Done);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{1, 1, 1, 1, 1}));
    // A control-click on a selected row deselects it.
    w.clickRow(test::kList, 2, kControl);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{1, 1, 0, 1, 1}));
    EXPECT_EQ(w.selectedRowCount(test::kList), 4);
    // Six clicks so far have each changed the selection, and each is reported once, even where
    // several rows changed together.
    EXPECT_EQ(Count(dialog, test::kList, Notification::SelectionChanged), 6);
    // Moving the focus mark changes no selection and reports nothing.
    ASSERT_EQ(w.moveFocusRow(test::kList, 2), ActionResult::Done);
    EXPECT_EQ(w.focusRow(test::kList), 2);
    EXPECT_FALSE(w.isRowSelected(test::kList, 2));
    EXPECT_EQ(Count(dialog, test::kList, Notification::SelectionChanged), 6);
    // Selecting a row that already is reports nothing.
    w.setRowSelection(test::kList, 0, true);
    EXPECT_EQ(Count(dialog, test::kList, Notification::SelectionChanged), 6);
    // Deselecting row 0 is a real change, so unlike the call before it this one is reported and
    // the count goes from 6 to 7.
    w.setRowSelection(test::kList, 0, false);
    EXPECT_EQ(Count(dialog, test::kList, Notification::SelectionChanged), 7);
    // The five rows are 0 to 4, so 5 is the first position past the end.
    EXPECT_EQ(w.clickRow(test::kList, 5), ActionResult::NoRow);
    EXPECT_EQ(w.clickRow(test::kList, -1), ActionResult::NoRow);
  });
}

TEST(HeadlessWindow, DoubleClicks) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  RunWithRows(ui, dialog, [&](HeadlessWindow& w) {
    w.clickRow(test::kList, 0);
    w.clickRow(test::kList, 1, kControl);
    // With control held the others stay selected.
    ASSERT_EQ(w.doubleClickRow(test::kList, 4, kControl), ActionResult::Done);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{1, 1, 0, 0, 1}));
    // A second control double click on the same row leaves it selected; if each one toggled the
    // row, this one would clear it.
    ASSERT_EQ(w.doubleClickRow(test::kList, 4, kControl), ActionResult::Done);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{1, 1, 0, 0, 1}));
    // A plain double click selects its row alone.
    ASSERT_EQ(w.doubleClickRow(test::kList, 2), ActionResult::Done);
    EXPECT_EQ(Selection(w, test::kList), (std::vector<bool>{0, 0, 1, 0, 0}));
    EXPECT_EQ(w.focusRow(test::kList), 2);
    EXPECT_EQ(Count(dialog, test::kList, Notification::DoubleClicked), 3);
    // The double click has to be the last thing heard, after any selection change that the same
    // gesture reported.
    ASSERT_EQ(dialog.heard.back().second, Notification::DoubleClicked);
    // A box without the notify style reports neither.
    w.addRow(test::kPlain, "x", 0);
    dialog.heard.clear();
    w.doubleClickRow(test::kPlain, 0);
    EXPECT_TRUE(w.isRowSelected(test::kPlain, 0));
    EXPECT_TRUE(dialog.heard.empty());
  });
}

TEST(HeadlessWindow, FocusRowFollowsItsRowAsRowsComeAndGo) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  RunWithRows(ui, dialog, [&](HeadlessWindow& w) {
    // "e" was added first and now stands at row 4, yet the mark is at row 0: until something sets
    // it, it does not travel with a row.
    EXPECT_EQ(w.focusRow(test::kList), 0);
    w.clickRow(test::kList, 2);  // "C"; the mark follows its row from now on
    w.addRow(test::kList, "B0", 0);
    EXPECT_EQ(w.rowText(test::kList, w.focusRow(test::kList)), "C");
    // "B0" sorted in before "C" and moved it from row 2 to row 3; deleting "a" moves it back to
    // row 2. Mark and selection must both follow.
    w.deleteRow(test::kList, 0);
    EXPECT_EQ(w.rowText(test::kList, w.focusRow(test::kList)), "C");
    EXPECT_TRUE(w.isRowSelected(test::kList, w.focusRow(test::kList)));
    // An empty list has no row to mark, hence -1 and not 0.
    w.clearRows(test::kList);
    EXPECT_EQ(w.focusRow(test::kList), -1);
    EXPECT_EQ(w.rowCount(test::kList), 0);
  });
}

TEST(HeadlessWindow, RowsKeepTheirTextsAndDataAsOthersComeAndGo) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  RunWithRows(ui, dialog, [&](HeadlessWindow& w) {
    const auto texts = [&](int id) {
      std::vector<std::string> out;
      for (int r = 0; r < w.rowCount(id); ++r) out.push_back(w.rowText(id, r));
      return out;
    };
    // Rows that tie sort after the rows they tie with.
    w.addRow(test::kList, "c", 7);
    EXPECT_EQ(texts(test::kList), (std::vector<std::string>{"a", "b", "C", "c", "D", "e"}));
    EXPECT_EQ(w.rowData(test::kList, 3), 7u);
    w.deleteRow(test::kList, 1);
    // Positions shift after each deletion: removing row 1 ("b") leaves a, C, c, D, e, so row 3 is
    // now "D".
    w.deleteRow(test::kList, 3);
    w.addRow(test::kList, "bb", 1);
    w.addRow(test::kList, "0", 2);
    w.addRow(test::kList, "z", 3);
    EXPECT_EQ(texts(test::kList), (std::vector<std::string>{"0", "a", "bb", "C", "c", "e", "z"}));
    // "c" has moved from row 3 to row 4 through the edits above and must still carry the 7 it was
    // added with.
    EXPECT_EQ(w.rowData(test::kList, 4), 7u);
    EXPECT_EQ(w.findRowPrefix(test::kList, "B"), 2);
    // A row put in the place of another, as a refresh does, takes over only that place.
    w.addRow(test::kPlain, "one", 1);
    w.addRow(test::kPlain, "two", 2);
    // The new row goes in ahead of the old one, giving ONE, one, two, so the old row is then at
    // position 1 and is the one deleted.
    w.insertRow(test::kPlain, 0, "ONE", 3);
    w.deleteRow(test::kPlain, 1);
    EXPECT_EQ(texts(test::kPlain), (std::vector<std::string>{"ONE", "two"}));
    EXPECT_EQ(w.rowData(test::kPlain, 0), 3u);
    w.clearRows(test::kList);
    // A cleared list must take new rows as a fresh one would, with nothing left of the old texts.
    w.addRow(test::kList, "x", 0);
    EXPECT_EQ(texts(test::kList), (std::vector<std::string>{"x"}));
  });
}

TEST(HeadlessWindow, ComboBoxChoosesOneRow) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  RunWithRows(ui, dialog, [&](HeadlessWindow& w) {
    w.addRow(test::kCombo, "two", 2);
    w.addRow(test::kCombo, "One", 1);
    EXPECT_EQ(w.currentRow(test::kCombo), -1);
    // The combo box is sorted too, so "One" stands at row 0 and "two" at row 1, although "two" was
    // added first.
    ASSERT_EQ(w.clickRow(test::kCombo, 1), ActionResult::Done);
    EXPECT_EQ(w.currentRow(test::kCombo), 1);
    EXPECT_EQ(w.text(test::kCombo), "two");
    EXPECT_EQ(w.rowData(test::kCombo, 1), 2u);
    EXPECT_TRUE(w.isRowSelected(test::kCombo, 1));
    EXPECT_FALSE(w.isRowSelected(test::kCombo, 0));
    EXPECT_EQ(Count(dialog, test::kCombo, Notification::SelectionChanged), 1);
    // The choice belongs to the row and not to its position: with "One" gone, "two" is still
    // chosen and is now row 0.
    w.deleteRow(test::kCombo, 0);
    EXPECT_EQ(w.currentRow(test::kCombo), 0);
  });
}

TEST(HeadlessWindow, ControlsByIdOrCaption) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  ui.queueDriver([](HeadlessWindow& w) {
    EXPECT_EQ(w.findControl("40"), test::kAction);
    EXPECT_EQ(w.findControl("&Action"), test::kAction);
    EXPECT_EQ(w.findControl("Action"), test::kAction);
    // Case, '&' marks and runs of blanks do not count; other characters do.
    EXPECT_EQ(w.findControl("action"), test::kAction);
    EXPECT_EQ(w.findControl("  ACTION "), test::kAction);
    // A blank inside a word is not ignored, only the length of a run of blanks, so this is not
    // "Action".
    EXPECT_EQ(w.findControl("act ion"), kNoId);
    EXPECT_EQ(w.findControl("c&OUNT"), test::kCount);
    // A label names the field after it, with or without an id of its own.
    EXPECT_EQ(w.findControl("Name"), test::kName);
    EXPECT_EQ(w.findControl("C&ount"), test::kCount);
    EXPECT_EQ(w.findControl("Ratio"), test::kRatio);
    // The label's caption leads to the field after it, but its own number leads to the label
    // itself.
    EXPECT_EQ(w.findControl("50"), test::kLabelWithId);
    EXPECT_EQ(w.findControl("OK"), kIdOk);
    EXPECT_EQ(w.findControl("999"), kNoId);
    // Unlabelled text carries kNoId in the template; a number that matches no usable id must not
    // find one of those labels.
    EXPECT_EQ(w.findControl("-1"), kNoId);
    EXPECT_EQ(w.findControl(""), kNoId);
  });
  dialog.runModal();
}

TEST(HeadlessWindow, ActionsRefuseWhatThePlatformWouldNot) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  ui.queueDriver([&](HeadlessWindow& w) {
    // Each refusal names its own reason, so a driver can tell a disabled control from a missing
    // one or one of another kind.
    EXPECT_EQ(w.press(test::kOff), ActionResult::Disabled);
    EXPECT_EQ(w.press(777), ActionResult::NoControl);
    EXPECT_EQ(w.typeText(test::kAction, "x"), ActionResult::WrongKind);
    EXPECT_EQ(w.tick(test::kFirstRadio, true), ActionResult::WrongKind);
    EXPECT_EQ(w.chooseRadio(test::kBox), ActionResult::WrongKind);
    EXPECT_EQ(w.clickRow(test::kName, 0), ActionResult::WrongKind);
    EXPECT_EQ(w.doubleClickRow(test::kCombo, 0), ActionResult::WrongKind);
    w.setEnabled(test::kName, false);
    EXPECT_EQ(w.typeText(test::kName, "x"), ActionResult::Disabled);
    // A refused action must not reach the dialog at all, so nothing has been heard up to this
    // point.
    EXPECT_TRUE(dialog.heard.empty());
    // Cancelling closes the dialog while the driver is still running. The window object stays
    // usable, and later actions answer Closed.
    EXPECT_EQ(w.press(kIdCancel), ActionResult::Done);
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(w.press(test::kAction), ActionResult::Closed);
    EXPECT_EQ(w.close(), ActionResult::Closed);
  });
  EXPECT_EQ(dialog.runModal(), kIdCancel);
  // Just one cancel is heard: neither the close refused above nor the driver's return brings a
  // second.
  EXPECT_EQ(dialog.cancels, 1);
}

TEST(HeadlessWindow, ChecksAndRadioGroups) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  ui.queueDriver([&](HeadlessWindow& w) {
    EXPECT_TRUE(w.isChecked(test::kSecondRadio));  // loaded from radio = 1
    ASSERT_EQ(w.chooseRadio(test::kFirstRadio), ActionResult::Done);
    EXPECT_TRUE(w.isChecked(test::kFirstRadio));
    EXPECT_FALSE(w.isChecked(test::kSecondRadio));
    // kOtherRadio starts a group of its own, so choosing it must not clear the button chosen in
    // the first group.
    w.chooseRadio(test::kOtherRadio);  // its own group
    EXPECT_TRUE(w.isChecked(test::kFirstRadio));
    EXPECT_TRUE(w.isChecked(test::kOtherRadio));
    ASSERT_EQ(w.tick(test::kBox, true), ActionResult::Done);
    ASSERT_EQ(w.tick(test::kBox, true), ActionResult::Done);  // already ticked: no click
    EXPECT_TRUE(w.isChecked(test::kBox));
    EXPECT_EQ(Count(dialog, test::kBox, Notification::Clicked), 1);
    EXPECT_EQ(Count(dialog, test::kFirstRadio, Notification::Clicked), 1);
    w.press(kIdOk);
  });
  EXPECT_EQ(dialog.runModal(), kIdOk);
  // OK carries the controls back into the dialog's fields: box goes from 0 to 1, and radio from 1
  // to 0, the position of kFirstRadio in its group.
  EXPECT_EQ(dialog.box, 1);
  EXPECT_EQ(dialog.radio, 0);
}

TEST(HeadlessWindow, FocusChangesTellTheFieldThatLosesIt) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  ui.queueDriver([&](HeadlessWindow& w) {
    EXPECT_EQ(w.focus(), test::kName);  // first control the tab key reaches
    // Typing into a field first moves the focus there, which is why kName hears that it lost it.
    w.typeText(test::kCount, "5");
    EXPECT_EQ(Count(dialog, test::kName, Notification::KillFocus), 1);
    ASSERT_EQ(w.leaveField(test::kCount), ActionResult::Done);
    // The next stop after kCount is kRatio; the label between them in the template is passed over.
    EXPECT_EQ(w.focus(), test::kRatio);
    EXPECT_EQ(Count(dialog, test::kCount, Notification::KillFocus), 1);
    ASSERT_EQ(w.leaveField(test::kCount), ActionResult::Done);  // not in it: nothing
    EXPECT_EQ(Count(dialog, test::kCount, Notification::KillFocus), 1);
    // When the field that loses the focus takes it back, the click is lost.
    dialog.holdCountFocus = true;
    int actions = 0;
    dialog.onAction = [&](TestDialog&, int) { ++actions; };
    w.typeText(test::kCount, "6");
    // The action still answers Done, since the control could be pressed; only the click itself
    // never arrives, because kCount took the focus back.
    ASSERT_EQ(w.press(test::kAction), ActionResult::Done);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(w.focus(), test::kCount);
    dialog.holdCountFocus = false;
    w.press(test::kAction);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(w.focus(), test::kAction);
  });
  dialog.runModal();
}

TEST(HeadlessToolkit, NestedRunsTakeDriversInOrder) {
  HeadlessToolkit ui;
  TestDialog outer(ui);
  std::vector<std::string> order;
  // Each press of the action button opens a child from inside the outer dialog's handler, so the
  // outer driver is still in the middle of press while the child runs. Once the child has closed,
  // the outer dialog shows one message.
  outer.onAction = [&](TestDialog& self, int) {
    TestDialog inner(ui);
    order.push_back("child opens");
    const int result = inner.runModal(&self);
    order.push_back(result == kIdOk ? "child ok" : "child cancel");
    self.messageBox("after", "Outer", MessageButtons::Ok);
  };
  // Drivers are taken in the order the dialogs open: the first goes to the outer dialog, the
  // second to its first child.
  ui.queueDriver([&](HeadlessWindow& w) {
    order.push_back("outer driver");
    w.press(test::kAction);
    // With the child closed, the outer window is on top again.
    EXPECT_EQ(ui.topWindow(), &w);
    w.press(test::kAction);  // the second child has no driver: it closes at once
    w.press(kIdOk);
  });
  ui.queueDriver([&](HeadlessWindow& w) {
    order.push_back("inner driver");
    EXPECT_NE(ui.topWindow(), nullptr);
    EXPECT_EQ(&ui.topWindow()->dialog(), &w.dialog());
    w.press(kIdOk);
  });
  EXPECT_EQ(outer.runModal(), kIdOk);
  EXPECT_EQ(order, (std::vector<std::string>{"outer driver", "child opens", "inner driver",
                                             "child ok", "child opens", "child cancel"}));
  // Every opening is recorded by its template id, also that of the child without a driver: one
  // outer dialog and two children.
  EXPECT_EQ(ui.opened(), (std::vector<int>{900, 900, 900}));
  ASSERT_EQ(ui.messages().size(), 2u);
  // The owner is recorded by its caption, here the one in the test template.
  EXPECT_EQ(ui.messages()[0].owner, "Test Dialog");
  EXPECT_EQ(ui.topWindow(), nullptr);
}

TEST(HeadlessToolkit, DriverThatLeavesTheDialogOpenCancelsIt) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  ui.queueDriver([](HeadlessWindow& w) { w.typeText(test::kCount, "99"); });
  EXPECT_EQ(dialog.runModal(), kIdCancel);
  EXPECT_EQ(dialog.cancels, 1);  // it heard the close request
  // The typed 99 never reaches the field, because a cancelled dialog does not store its controls;
  // count keeps its starting 3.
  EXPECT_EQ(dialog.count, 3);
}

TEST(HeadlessToolkit, MessageBoxAnswersAndRecords) {
  HeadlessToolkit ui;
  ui.queueAnswer(kIdCancel);
  ui.queueAnswer(kIdOk);
  // A box with only an OK button leaves the queue alone, so the cancel queued first is still there
  // for q1.
  EXPECT_EQ(ui.messageBox("info", "T", MessageButtons::Ok, nullptr), kIdOk);  // takes none
  EXPECT_EQ(ui.messageBox("q1", "T", MessageButtons::OkCancel, nullptr), kIdCancel);
  EXPECT_EQ(ui.messageBox("q2", "T", MessageButtons::OkCancel, nullptr), kIdOk);
  // Once the queue is empty, a box that offers a choice answers OK.
  EXPECT_EQ(ui.messageBox("q3", "T", MessageButtons::OkCancel, nullptr), kIdOk);  // none left
  ASSERT_EQ(ui.messages().size(), 4u);
  EXPECT_EQ(ui.messages()[1].text, "q1");
  EXPECT_EQ(ui.messages()[1].title, "T");
  EXPECT_EQ(ui.messages()[1].answer, kIdCancel);
  EXPECT_EQ(ui.messages()[1].buttons, MessageButtons::OkCancel);
}

TEST(HeadlessToolkit, RaisingIsRecordedForTheShownDialog) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  // The handler reaches the toolkit through the dialog it is given, the same path a real dialog
  // would use to raise itself.
  dialog.onAction = [&](TestDialog& self, int) { self.toolkit().bringToTop(self); };
  ui.queueDriver([&](HeadlessWindow& w) {
    w.press(test::kAction);
    w.press(test::kAction);
    EXPECT_EQ(w.raisedCount(), 2);
  });
  dialog.runModal();
  ui.bringToTop(dialog);  // not shown: nothing to raise, nothing breaks
}

}  // namespace
}  // namespace tq::ui
