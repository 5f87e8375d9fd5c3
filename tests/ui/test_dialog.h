// A small dialog with one control of every kind, for the toolkit's tests. Its handlers
// record what they hear; its data exchange covers every kind of field.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data_exchange.h"
#include "dialog.h"

namespace tq::ui::test {

// The ids are explicit because tests also look controls up by number, as with "40" for kAction.
// They must stay distinct, as notifications and data exchange tell controls apart by id alone.
enum : int {
  kName = 10,
  kCount = 11,
  kRatio = 12,
  kFrames = 13,
  kList = 20,
  kPlain = 21,  // single selection, no notifications
  kCombo = 22,
  kBox = 30,
  kFirstRadio = 31,
  kSecondRadio = 32,
  kOtherRadio = 33,  // starts a second group
  kAction = 40,
  kOff = 41,
  kLabelWithId = 50,
};

// The order of the entries matters: a label names the field that follows it, the tab key goes
// through the controls in this order, and a radio group runs from one kGroupStart to the next.
// Moving an entry can therefore change which control a test reaches.
inline constexpr ControlTemplate kTestControls[] = {
    {kNoId, ControlKind::StaticText, "&Name", 5, 5, 30, 8, 0},
    {kName, ControlKind::EditField, "", 40, 5, 60, 12, kAutoHorizontalScroll},
    {kNoId, ControlKind::StaticText, "C&ount", 5, 20, 30, 8, 0},
    {kCount, ControlKind::EditField, "", 40, 20, 60, 12, 0},
    {kLabelWithId, ControlKind::StaticText, "&Ratio", 5, 35, 30, 8, kRightAligned},
    {kRatio, ControlKind::EditField, "", 40, 35, 60, 12, 0},
    {kFrames, ControlKind::EditField, "", 40, 50, 60, 12, 0},
    {kList, ControlKind::ListBox, "", 5, 65, 60, 60,
     kSorted | kExtendedSelection | kNotify | kVerticalScroll},
    {kPlain, ControlKind::ListBox, "", 70, 65, 60, 60, 0},
    {kCombo, ControlKind::ComboBox, "", 140, 65, 60, 60, kDropDown | kSorted},
    {kBox, ControlKind::CheckBox, "&Box", 5, 130, 40, 10, kAutoCheck},
    {kFirstRadio, ControlKind::RadioButton, "&First", 5, 140, 40, 10, kAutoCheck | kGroupStart},
    {kSecondRadio, ControlKind::RadioButton, "&Second", 5, 150, 40, 10, kAutoCheck},
    {kOtherRadio, ControlKind::RadioButton, "Other", 5, 160, 40, 10, kAutoCheck | kGroupStart},
    {kAction, ControlKind::PushButton, "&Action", 100, 130, 50, 14, 0},
    {kOff, ControlKind::PushButton, "Off", 100, 150, 50, 14, kDisabled},
    {kIdOk, ControlKind::DefaultPushButton, "OK", 5, 180, 50, 14, 0},
    {kIdCancel, ControlKind::PushButton, "Cancel", 60, 180, 50, 14, 0},
};

inline constexpr DialogTemplate kTestTemplate{
    900,          200, 200, "MS Sans Serif", 8, "Test Dialog", kModalFrame | kCaption | kSystemMenu,
    kTestControls};

class TestDialog : public Dialog {
 public:
  explicit TestDialog(Toolkit& toolkit) : Dialog(toolkit, kTestTemplate) {}

  std::string name = "start";
  std::int32_t count = 3;
  double ratio = 0.5;
  std::uint32_t frames = 7;
  int box = 0;
  int radio = 1;
  // Every notification in the order it arrived, with the id of its control; tests clear it to
  // count from a known point.
  std::vector<std::pair<int, Notification>> heard;
  int cancels = 0;
  // When set, a kill-focus of kCount puts the focus back (as a failed check would).
  bool holdCountFocus = false;
  // Run on a click of kAction. It is given the dialog itself, so that a test can open a child with
  // this one as its owner.
  std::function<void(TestDialog&, int)> onAction;

  using Dialog::messageBox;
  using Dialog::updateData;
  using Dialog::window;

 protected:
  // The same calls serve both directions, loading the fields into the controls and storing them
  // back. A radio group is named by its first button, and its value is a position counted from
  // there, so radio = 1 is kSecondRadio.
  void exchangeData(DataExchange& dx) override {
    dx.text(kName, name, 8);
    dx.integer(kCount, count, 0, 32);
    dx.number(kRatio, ratio, 0.0, 1.414);
    dx.unsignedInteger(kFrames, frames);
    dx.check(kBox, box);
    dx.radio(kFirstRadio, radio);
  }
  // The notification is recorded before anything reacts to it. Both reactions can lead to further
  // notifications, and this keeps heard in the order things happened.
  void onCommand(int id, Notification n) override {
    heard.emplace_back(id, n);
    if (id == kCount && n == Notification::KillFocus && holdCountFocus) window().setFocus(kCount);
    if (id == kAction && n == Notification::Clicked && onAction) onAction(*this, id);
  }
  // Counts the request, then hands it on to the base class so that cancelling takes its normal
  // course.
  void onCancel() override {
    ++cancels;
    Dialog::onCancel();
  }
};

}  // namespace tq::ui::test
