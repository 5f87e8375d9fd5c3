/*
 * Checks how a dialog's members travel to its controls and back, using a headless window in place
 * of a real one. A driver queued before runModal acts as the user while the dialog is open; once
 * runModal returns, the test looks at the members and the recorded messages. Members are loaded
 * into the controls when the dialog is shown and read back on OK, field by field, until one fails.
 */
#include <gtest/gtest.h>

#include "headless/headless_toolkit.h"
#include "test_dialog.h"

namespace tq::ui {
namespace {

using test::TestDialog;

TEST(DataExchange, LoadsEveryKindOfField) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  dialog.ratio = 1.0 / 3.0;
  ui.queueDriver([](HeadlessWindow& w) {
    EXPECT_EQ(w.text(test::kName), "start");
    EXPECT_EQ(w.text(test::kCount), "3");
    // One third is shown with 15 significant digits.
    EXPECT_EQ(w.text(test::kRatio), "0.333333333333333");
    EXPECT_EQ(w.text(test::kFrames), "7");
    EXPECT_FALSE(w.isChecked(test::kBox));
    EXPECT_FALSE(w.isChecked(test::kFirstRadio));
    EXPECT_TRUE(w.isChecked(test::kSecondRadio));
  });
  dialog.runModal();
}

TEST(DataExchange, ReadsBackOnOk) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  ui.queueDriver([](HeadlessWindow& w) {
    w.typeText(test::kName, "a much longer name");
    // Blanks around a number are accepted, and 32 is itself still within the range 0 to 32.
    w.typeText(test::kCount, " 32 ");
    w.typeText(test::kRatio, "1.414");
    // Too large for 32 bits: the value is held at 4294967295 and OK still succeeds without a
    // warning.
    w.typeText(test::kFrames, "99999999999");
    w.press(kIdOk);
  });
  EXPECT_EQ(dialog.runModal(), kIdOk);
  // The first 8 characters of "a much longer name" are kept.
  EXPECT_EQ(dialog.name, "a much l");  // cut to its field's size
  EXPECT_EQ(dialog.count, 32);
  EXPECT_DOUBLE_EQ(dialog.ratio, 1.414);
  EXPECT_EQ(dialog.frames, 4294967295u);
  EXPECT_TRUE(ui.messages().empty());
}

TEST(DataExchange, TheFirstFailingFieldStopsTheReading) {
  struct Case {
    int field;
    const char* text;
    const char* warning;
  };
  // Text that is no number and a number out of range give different warnings. "-0" counts as no
  // integer and ".0" as no number, although both look like a zero within the range.
  const Case cases[] = {
      {test::kCount, "33", "Please enter an integer between 0 and 32."},
      {test::kCount, "-1", "Please enter an integer between 0 and 32."},
      {test::kCount, "1.5", "Please enter an integer."},
      {test::kCount, "-0", "Please enter an integer."},
      {test::kRatio, "1.5", "Please enter a number between 0 and 1.414."},
      {test::kRatio, ".0", "Please enter a number."},
      {test::kFrames, "-1", "Please enter a positive integer."},
  };
  for (const Case& c : cases) {
    HeadlessToolkit ui;
    TestDialog dialog(ui);
    ui.queueDriver([&](HeadlessWindow& w) {
      w.typeText(test::kName, "edited");
      w.typeText(test::kCount, "4");
      w.typeText(test::kRatio, "0.25");
      w.tick(test::kBox, true);
      // Typed last, over values that are valid, so the one warning can come only from this field.
      w.typeText(c.field, c.text);
      w.press(kIdOk);
      // A failed OK leaves the dialog open with the bad text selected, ready to be retyped, so the
      // driver has to cancel to let runModal return.
      EXPECT_TRUE(w.isOpen()) << c.text;
      EXPECT_EQ(w.focus(), c.field) << c.text;
      EXPECT_TRUE(w.isTextSelected(c.field)) << c.text;
      w.press(kIdCancel);
    });
    EXPECT_EQ(dialog.runModal(), kIdCancel);
    ASSERT_EQ(ui.messages().size(), 1u) << c.text;
    EXPECT_EQ(ui.messages()[0].text, c.warning);
    EXPECT_EQ(ui.messages()[0].title, "Test Dialog");
    EXPECT_EQ(ui.messages()[0].buttons, MessageButtons::Ok);
    // Fields before the failing one hold their new values; the ones after it do not.
    EXPECT_EQ(dialog.name, "edited");
    // Count is read before ratio. When count fails, ratio keeps its starting 0.5 although 0.25 was
    // typed; when ratio or frames fails, count already holds 4, and the later Cancel does not undo
    // that.
    if (c.field != test::kCount) {
      EXPECT_EQ(dialog.count, 4);
    } else {
      EXPECT_DOUBLE_EQ(dialog.ratio, 0.5);
    }
    // The box is read after the three fields that fail here, so its tick never reaches the member.
    EXPECT_EQ(dialog.box, 0);
  }
}

TEST(DataExchange, NoRadioCheckedReadsAsMinusOne) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  dialog.radio = 5;  // outside the group: nothing checked
  ui.queueDriver([](HeadlessWindow& w) {
    EXPECT_FALSE(w.isChecked(test::kFirstRadio));
    EXPECT_FALSE(w.isChecked(test::kSecondRadio));
    w.press(kIdOk);
  });
  EXPECT_EQ(dialog.runModal(), kIdOk);
  // The 5 does not survive the round trip: the member is set from the buttons, and none is
  // checked.
  EXPECT_EQ(dialog.radio, -1);
}

TEST(DataExchange, NothingHappensWhileNotShown) {
  HeadlessToolkit ui;
  TestDialog dialog(ui);
  // Before runModal there is no exchange in either direction: the call reports false, and the name
  // control is still empty instead of showing "start".
  EXPECT_FALSE(dialog.updateData(true));
  EXPECT_EQ(dialog.window().text(test::kName), "");
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
}  // namespace tq::ui
