// Random user actions on every Layout dialog, nested as the user reaches them: whatever is
// clicked, typed, ticked or answered, the dialogs stay within their controls and the bolt
// they edit is left consistent.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dialog_test_host.h"
#include "dialogs/assign_targets_dialog.h"
#include "fixed_text.h"

namespace tqdialogs {
namespace {

using tq::ui::ControlKind;
using tq::ui::HeadlessWindow;

// Holds numbers at the edges as well as plain ones: 2147483648 and -2147483649 lie one beyond the
// 32-bit signed range, 4294967296 is one beyond the unsigned range, and 1e999 is too large for a
// double. The last text is longer than the 19 characters that the test allows for the instance's
// Name.
const char* const kTexts[] = {"",
                              "0",
                              "-0",
                              "+0",
                              ".0",
                              "1",
                              "33",
                              "1.414",
                              "-7",
                              "1e-3",
                              "1e999",
                              "inf",
                              "nan",
                              "100",
                              "100.5",
                              "50",
                              "abc",
                              "2147483648",
                              "4294967296",
                              " 12 ",
                              "-2147483649",
                              "x y.srf",
                              "a name of more than nineteen characters"};
// At the start of a run wild.tgt exists with odd contents, "folder" is a directory, and
// missing.tgt is not there, so a load can meet any of these.
const char* const kFiles[] = {"saved.tgt", "wild.tgt", "missing.tgt",  "folder",
                              "out.env",   "a b.srf",  "folder/in.tgt"};

// One user serves every dialog of a run, nested ones too, so all levels draw from the same
// generator and a seed repeats the same choices. A failure can be replayed from the seed in its
// message.
class RandomUser {
 public:
  RandomUser(unsigned seed, DialogTestHost& host) : random_(seed), host_(host) {}

  void operator()(HeadlessWindow& w) {
    for (int step = 0; step < 60 && w.isOpen(); ++step) act(w);
  }
  int answer() { return pick(3) == 0 ? tq::ui::kIdCancel : tq::ui::kIdOk; }

 private:
  // Gives 0 to n - 1. n must be above zero, as the remainder is undefined otherwise, so callers
  // rule out empty lists first. The plain remainder also gives the same sequence with each
  // standard library, which the standard distributions do not promise.
  int pick(int n) { return int(random_() % unsigned(n)); }
  std::string text() {
    std::string t = kTexts[pick(int(std::size(kTexts)))];
    // One text in twenty is replaced by 0 to 299 letters, which can go well past the 127
    // characters allowed for a Surface.
    if (pick(20) == 0) t.assign(std::size_t(pick(300)), 's');
    return t;
  }

  void act(HeadlessWindow& w) {
    // Chosen by id and kind alone, so a control that is disabled at the moment can still be acted
    // on.
    std::vector<const tq::ui::ControlTemplate*> usable;
    for (const tq::ui::ControlTemplate& c : w.dialogTemplate().controls)
      if (c.id != tq::ui::kNoId && c.kind != ControlKind::StaticText) usable.push_back(&c);
    // Closing the window when nothing is usable also keeps pick from being called with 0 below.
    if (usable.empty() || pick(30) == 0) {
      w.close();
      return;
    }
    const tq::ui::ControlTemplate& c = *usable[std::size_t(pick(int(usable.size())))];
    const int rows = w.rowCount(c.id);
    const int row = rows > 0 ? pick(rows) : 0;
    switch (c.kind) {
      case ControlKind::ListBox:
        if (rows == 0) return;
        switch (pick(4)) {
          case 0:
            w.clickRow(c.id, row, pick(4));
            return;
          case 1:
            w.doubleClickRow(c.id, row, pick(2) * tq::ui::kControl);
            return;
          case 2:
            w.setRowSelection(c.id, row, pick(2) == 0);
            return;
          default:
            w.moveFocusRow(c.id, row);
            return;
        }
      case ControlKind::ComboBox:
        if (pick(2) == 0 && rows > 0)
          w.clickRow(c.id, row);
        else
          w.typeText(c.id, text());
        return;
      case ControlKind::EditField:
        w.typeText(c.id, text());
        // Half the time the field is not left, so the next action may come while the typed text is
        // still unconfirmed.
        if (pick(2) == 0) w.leaveField(c.id);
        return;
      case ControlKind::CheckBox:
        w.tick(c.id, pick(2) == 0);
        return;
      case ControlKind::RadioButton:
        w.chooseRadio(c.id);
        return;
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton:
        // OK and Cancel seldom, so that the user goes deep.
        if ((c.id == tq::ui::kIdOk || c.id == tq::ui::kIdCancel) && pick(6) != 0) return;
        // Answers are queued before the press, because the press may ask for a file, or run a
        // whole nested dialog, before it returns.
        for (int i = 0; i < 3; ++i)
          host_.files.queueFile(kFiles[std::size_t(pick(int(std::size(kFiles))))]);
        if (pick(4) == 0) host_.files.queueCancel();
        w.press(c.id);
        return;
      default:
        return;
    }
  }

  std::mt19937 random_;
  DialogTestHost& host_;
};

TEST(RandomActions, EveryDialogStaysWithinItsControlsAndTheBoltStaysWhole) {
  for (unsigned seed = 0; seed < 200; ++seed) {
    DialogTestHost host;
    // Written after the host is made, since its constructor switches to the private folder. The
    // contents mix unusual numbers with a bare surface name.
    WriteText("wild.tgt", "Branches 50\nTwist 3\nStrikeProbability 5\nStrike 0 0\nSurface x\n");
    // Seeds 1, 5, 9 and so on start with a readable default file, seeds 3, 7, 11 and so on with
    // one whose values are not finite, and even seeds with none.
    if (seed % 4 == 1) WriteText("default.tgt", "Branches 40\n");
    if (seed % 4 == 3) WriteText("default.tgt", "SegLen nan\nStrikeRadius 1e999\n");
    std::filesystem::create_directory("folder");
    std::vector<LWItemID> items;
    // The names include two that differ only in case, one that begins with another's whole name,
    // and an empty one.
    for (const char* name : {"Rod", "rod", "Ball", "Ball2", ""})
      items.push_back(host.addItem(LW_ITEM_OBJECT, name));
    items.push_back(host.addItem(LW_ITEM_LIGHT, "Lamp"));
    // Besides the plain range these cover a negative start with step 0, a range that runs past
    // frame 2007, a long one, and one whose end lies before its start.
    const std::int32_t ranges[][3] = {
        {1, 10, 1}, {-3, 5, 0}, {2000, 2020, 3}, {0, 300, 1}, {9, 2, 1}};
    const auto& range = ranges[seed % std::size(ranges)];
    host.scene.frameStart = range[0];
    host.scene.frameEnd = range[1];
    host.scene.frameStep = range[2];
    auto instance = host.newInstance({items[0], items[3], items[5]});
    // Runs through -1 to 3, the same bounds that are checked after the dialog.
    instance->StrikeMode = int(seed % 5) - 1;
    // For every third seed the item disappears after its target was made, so the dialog opens on a
    // target without an item. The check below expects no such target to remain.
    if (seed % 3 == 0) host.removeItem(items[3]);

    RandomUser user(seed, host);
    host.ui.setDriver([&](HeadlessWindow& w) { user(w); });
    host.ui.setAnswerer(
        [&](std::string_view, std::string_view, tq::ui::MessageButtons) { return user.answer(); });
    tq::AssignTargetsDialog dialog(host.ui, *instance);
    dialog.runModal();

    for (const auto& t : instance->targets) {
      bool present = false;
      for (const auto& item : host.items) present = present || item.id == t->item;
      EXPECT_TRUE(present) << seed;
      EXPECT_LE(tq::FixedText(t->Surface).size(), 127u) << seed;
    }
    EXPECT_LE(tq::FixedText(instance->Name).size(), 19u) << seed;
    EXPECT_GE(instance->StrikeMode, -1) << seed;
    EXPECT_LE(instance->StrikeMode, 3) << seed;
  }
}

}  // namespace
}  // namespace tqdialogs
