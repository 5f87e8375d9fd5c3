// "thunderquill dialogs" as a person uses it on Windows: the program shows the module's own
// dialogs, a person (played here from outside the program, through its windows) fills
// them in and presses OK, and the scene is saved with what the module saves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "run_program.h"
#include "temp_folder.h"
#include "toolkit.h"
#include "user_thread.h"

// The ids before the template that uses them.
#include "dialogs/assign_targets_template.h"

#ifndef TQ_THUNDERQUILL
#error "TQ_THUNDERQUILL must name the thunderquill program"
#endif

namespace tqtest {
namespace {

struct Found {
  DWORD process;
  DWORD thread = 0;
};

BOOL CALLBACK FindDialogOfAnotherProcess(HWND w, LPARAM data) {
  auto* f = reinterpret_cast<Found*>(data);
  char name[16] = {};
  GetClassNameA(w, name, sizeof name);
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(w, &process);
  if (process != f->process && std::string(name) == "#32770" && IsWindowVisible(w)) {
    f->thread = thread;
    return FALSE;
  }
  return TRUE;
}

// The UI thread of the first dialog another process shows, or 0 after a while.
DWORD WaitForAnotherProcessDialog() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end) {
    Found f{GetCurrentProcessId()};
    EnumWindows(FindDialogOfAnotherProcess, LPARAM(&f));
    if (f.thread) return f.thread;
    Sleep(50);
  }
  return 0;
}

TEST(DialogsCommand, APersonEditsTheObjectAndTheSceneIsSaved) {
  const std::string folder = MakeTempFolder("tq-dialogs-command-");
  ASSERT_FALSE(folder.empty());
  const std::string scene = folder + "/s.scene";
  std::ofstream(scene) << "ThunderquillScene 1\nFirstFrame 1\nLastFrame 10\n"
                          "Object Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
                          "Version 1\nStrikeMode 0\nName tquill.lwo\nEnd\n  EndPlugin\n"
                          "Object Rod\n";
  auto run = std::async(std::launch::async, [&] {
    return RunProgram(TQ_THUNDERQUILL,
                      {"dialogs", scene, "--object", "Cloud", "--workdir", folder, "--in-place"},
                      folder);
  });
  const DWORD ui = WaitForAnotherProcessDialog();
  ASSERT_NE(ui, 0u) << "the program showed no dialog";
  UserThread user(
      [](UserThread& u) {
        HWND w = u.waitForDialog();
        if (!w) return;
        u.type(w, tq::assign_targets::kSourceName, "storm.lwo");
        u.press(w, tq::assign_targets::kAddAll);
        u.press(w, tq::assign_targets::kNearestTarget);
        u.press(w, tq::ui::kIdOk);
        u.waitUntilClosed(w);
      },
      ui);
  for (const std::string& f : user.finish()) ADD_FAILURE() << f;
  const ProgramRun ran = run.get();
  EXPECT_EQ(ran.status, 0) << ran.output;

  std::stringstream saved;
  {
    std::ifstream in(scene);  // closed before the folder goes: Windows keeps open files
    saved << in.rdbuf();
  }
  EXPECT_NE(saved.str().find("Name storm.lwo"), std::string::npos) << saved.str();
  EXPECT_NE(saved.str().find("StrikeMode 1"), std::string::npos) << saved.str();
  EXPECT_NE(saved.str().find("Target @Rod"), std::string::npos) << saved.str();
  // Only the cloud's block was rewritten: the lines around it stay as they were.
  std::string text = saved.str();
  std::erase(text, '\r');
  EXPECT_EQ(text.rfind("ThunderquillScene 1\nFirstFrame 1\nLastFrame 10\nObject Cloud\n", 0), 0u)
      << text;
  EXPECT_EQ(text.substr(text.size() - 23), "  EndPlugin\nObject Rod\n") << text;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tqtest
