// dialog_gallery FOLDER: opens every Layout dialog in turn on the platform's windows, with
// a small scene behind it, for dialog_screenshots.sh to photograph. For each dialog it
// writes FOLDER/<name>.rect ("x y width height" of the window on the screen) once the
// dialog has painted, waits for FOLDER/<name>.done, and cancels the dialog. Exits 0 when
// every dialog was shown and photographed, 1 otherwise.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "dialog_test_host.h"
#include "dialogs/assign_targets_dialog.h"
#include "dialogs/copy_paste_parameters_dialog.h"
#include "dialogs/random_strike_dialog.h"
#include "dialogs/specify_range_dialog.h"
#include "dialogs/strike_frame_bits.h"
#include "dialogs/strike_sequence_dialog.h"
#include "dialogs/target_parameters_dialog.h"
#include "user_thread.h"
#include "win32/win32_toolkit.h"

namespace {

// Looks every 50 ms for up to 30 seconds and returns false when the time runs out. The steady
// clock keeps the limit unaffected by changes to the system time.
bool WaitForFile(const std::filesystem::path& file) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    if (std::filesystem::exists(file)) return true;
    Sleep(50);
  }
  return false;
}

// Shows the dialog until its picture is taken.
bool Photograph(tq::ui::Dialog& dialog, const std::filesystem::path& folder,
                const std::string& name) {
  // runModal does not return until the dialog has closed, so the user's steps are set going first
  // and run beside it.
  tqtest::UserThread user([&](tqtest::UserThread& u) {
    HWND w = u.waitForDialog();
    if (!w) return;
    // RDW_UPDATENOW has the painting done before the call returns, with the child controls and the
    // frame included; the pause after it gives the screen time to catch up.
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(400);
    RECT r{};
    GetWindowRect(w, &r);
    {
      // The file is written under another name and renamed when complete, so whoever waits for the
      // .rect file never reads half of it. The inner block closes the stream before the rename.
      std::ofstream rect(folder / (name + ".rect.part"));
      rect << r.left << " " << r.top << " " << (r.right - r.left) << " " << (r.bottom - r.top)
           << "\n";
    }
    std::filesystem::rename(folder / (name + ".rect.part"), folder / (name + ".rect"));
    // A missing picture is noted as a failure, but the dialog is still cancelled below; otherwise
    // runModal would not return and the remaining dialogs would never be shown.
    if (!WaitForFile(folder / (name + ".done"))) u.fail("no picture of " + name);
    u.press(w, tq::ui::kIdCancel);
    u.waitUntilClosed(w);
  });
  dialog.runModal();
  const std::vector<std::string> failures = user.finish();
  for (const std::string& f : failures) std::fprintf(stderr, "%s: %s\n", name.c_str(), f.c_str());
  return failures.empty();
}

}  // namespace

// A wrong number of arguments ends with 2, which keeps it apart from 1, a dialog that could not be
// photographed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_gallery FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  tqdialogs::DialogTestHost host;
  tq::ui::Win32Toolkit toolkit;
  const LWItemID cloud = host.addItem(LW_ITEM_OBJECT, "Cloud");
  const LWItemID ball = host.addItem(LW_ITEM_OBJECT, "Ball");
  const LWItemID tower = host.addItem(LW_ITEM_OBJECT, "Tower");
  host.addItem(LW_ITEM_LIGHT, "Light");
  host.addItem(LW_ITEM_CAMERA, "Camera");
  (void)cloud;
  // The instance gets Ball and Tower as targets; target is the first entry, on which the two
  // strike dialogs are opened.
  const auto instance = host.newInstance({ball, tower});
  tq::TargetEntry& target = *instance->targets.front();
  for (std::int64_t f : {2, 3, 5, 8, 9}) tq::SetStrikeBit(target.strikeFrames, f, false);
  std::vector<tq::TargetEntry*> targets;
  // These are borrowed pointers: the instance owns the entries and has to outlive every dialog
  // given the list.
  for (auto& t : instance->targets) targets.push_back(t.get());
  tq::CopyPasteSelection selection;

  // The table holds functions and not dialogs, so each dialog is built only when its turn comes.
  // They capture the locals above by reference, which therefore have to live until the loop ends.
  const std::pair<const char*, std::function<std::unique_ptr<tq::ui::Dialog>()>> dialogs[] = {
      {"assign_targets",
       [&] { return std::make_unique<tq::AssignTargetsDialog>(toolkit, *instance); }},
      {"target_parameters",
       [&] {
         return std::make_unique<tq::TargetParametersDialog>(toolkit, *instance, targets, 0);
       }},
      {"strike_sequence",
       [&] { return std::make_unique<tq::StrikeSequenceDialog>(toolkit, *instance, target); }},
      {"random_strike",
       [&] { return std::make_unique<tq::RandomStrikeDialog>(toolkit, *instance, target); }},
      {"copy_paste_parameters",
       [&] { return std::make_unique<tq::CopyPasteParametersDialog>(toolkit, selection); }},
      {"frame_range", [&] { return std::make_unique<tq::SpecifyRangeDialog>(toolkit, 1u, 60u); }},
  };
  bool ok = true;
  for (const auto& [name, make] : dialogs) {
    const auto dialog = make();
    // Photograph stands to the left of && so that it runs even after an earlier failure; the other
    // way round, one failure would skip all later dialogs.
    ok = Photograph(*dialog, folder, name) && ok;
  }
  return ok ? 0 : 1;
}
