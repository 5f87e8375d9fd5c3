// The real zarqi_lw.p in a host without our dialog service, as LightWave runs it on
// Windows: opening an object's interface shows the module's own Win32 Assign Targets
// dialog, which a second thread checks against its template, fills in and confirms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The toolkit before the template, which uses its ids.
#include "toolkit.h"

#include "dialogs/assign_targets_template.h"
#include "dialogs/target_parameters_template.h"
#include "layout_check.h"
#include "layout_session.h"
#include "platform_ui.h"
#include "scene_parser.h"
#include "temp_folder.h"
#include "user_thread.h"
#include "working_directory.h"

#ifndef TQ_MODULE_DIR
#error "TQ_MODULE_DIR must name the folder holding zarqi_lw.p"
#endif

namespace tqtest {
namespace {

TEST(ModuleDialogs, TheInterfaceOfTheRealModuleIsAWin32Dialog) {
  const std::string folder = MakeTempFolder("tq-win32-module-");
  ASSERT_FALSE(folder.empty());
  {
    // The inner block destroys the session and this guard before the folder is removed below,
    // since Windows does not delete a folder that is a process's current directory.
    tqhost::ScopedWorkingDirectory inside(folder);
    ASSERT_TRUE(inside.ok()) << inside.error();
    tqhost::Scene scene;
    std::string error;
    ASSERT_TRUE(
        tqhost::ParseScene("ThunderquillScene 1\nFirstFrame 1\nLastFrame 10\n"
                           "Object Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
                           "Version 1\nStrikeMode 0\nName tquill.lwo\nEnd\n"
                           "  EndPlugin\nObject Rod\nObject Ball\n",
                           "win32.scene", scene, error))
        << error;
    auto session =
        tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
    ASSERT_TRUE(session) << error;
    // Has to come before openInterface, because the choice between the host's dialogs and the
    // module's own windows falls while the interface opens.
    session->host().hideService(TQ_PLATFORM_UI_NAME);

    // Started before openInterface, which holds this thread until the dialog closes. The thread id
    // left to its default is taken here, on the thread that will own the dialog.
    UserThread user([](UserThread& u) {
      HWND w = u.waitForDialog();
      if (!w) return;
      for (const std::string& d : CheckLayout(w, tq::kAssignTargetsTemplate)) u.fail(d);
      u.type(w, tq::assign_targets::kSourceName, "storm.lwo");
      // Sorted as the platform sorts: Ball, Cloud, Rod.
      u.clickRow(w, tq::assign_targets::kItemsInScene, 2);
      // Rows count from 0, so the row 2 just clicked is Rod, and this button makes it the target
      // that the saved block is checked for.
      u.press(w, tq::assign_targets::kAdd);
      u.press(w, tq::ui::kIdOk);
      u.waitUntilClosed(w);
    });
    const LWItemID cloud = session->carriers().front();
    EXPECT_TRUE(session->openInterface(cloud, error)) << error;
    // Waits for the script to end, so the failures are complete before they are reported from the
    // test's own thread.
    const std::vector<std::string> failures = user.finish();
    for (const std::string& f : failures) ADD_FAILURE() << f;

    const std::vector<std::string> block = session->saveBlock(cloud);
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block[2], "Name storm.lwo");
    // One target, Rod, saved by item id.
    const std::size_t targets =
        std::size_t(std::count_if(block.begin(), block.end(), [](const std::string& l) {
          // Searching backwards from position 0 can only match at the start of the line, so this
          // is a prefix test.
          return l.rfind("  Target ", 0) == 0;
        }));
    EXPECT_EQ(targets, 1u);
    // A 32-bit id takes at most 8 hex digits and a null, so 16 characters are enough. The %x
    // format writes lower-case digits, which is why the saved line is lowered before the search.
    char rod[16];
    std::snprintf(rod, sizeof rod, "%x", unsigned(scene.findByName("Rod")->id));
    std::string line = block[3];
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_NE(line.find(rod), std::string::npos) << block[3];
    EXPECT_TRUE(session->host().messageBoxes().empty());
  }
  std::filesystem::remove_all(folder);
}

// The host's own File Request, the platform's file dialog, answers the module's Browse
// button; the chosen file becomes the target's surface file.
TEST(ModuleDialogs, BrowseAsksWithThePlatformsFileDialog) {
  const std::string folder = MakeTempFolder("tq-win32-browse-");
  ASSERT_FALSE(folder.empty());
  {
    tqhost::ScopedWorkingDirectory inside(folder);
    ASSERT_TRUE(inside.ok()) << inside.error();
    { std::ofstream("blue.srf") << "FORM"; }
    tqhost::Scene scene;
    std::string error;
    ASSERT_TRUE(
        tqhost::ParseScene("ThunderquillScene 1\nFirstFrame 1\nLastFrame 10\n"
                           "Object Cloud\n  Plugin ObjReplacementHandler Thunderquill\n"
                           "Version 1\nStrikeMode 0\nName tquill.lwo\n  Target @Rod\n"
                           "End\n  EndPlugin\nObject Rod\n",
                           "browse.scene", scene, error))
        << error;
    auto session =
        tqhost::LayoutSession::Start(std::string(TQ_MODULE_DIR) + "/zarqi_lw.p", scene, error);
    ASSERT_TRUE(session) << error;
    session->host().hideService(TQ_PLATFORM_UI_NAME);
    session->host().askForFiles(true);

    // Written by the script's thread and read here only after finish() has waited for that thread,
    // so it needs no lock. It is declared before the UserThread so that it outlives it.
    std::string surfaceField;
    UserThread user([&surfaceField](UserThread& u) {
      HWND targets = u.waitForDialog();
      if (!targets) return;
      u.clickRow(targets, tq::assign_targets::kTargets, 0);
      u.press(targets, tq::assign_targets::kSetParameters);
      // Each wait names the dialogs already open, so the window found is the new one on top: first
      // the parameters dialog, then the file dialog above both.
      HWND parameters = u.waitForDialog({targets});
      if (!parameters) return;
      u.press(parameters, tq::target_parameters::kBrowse);
      HWND files = u.waitForDialog({targets, parameters});
      if (!files) return;
      // The file name box of the platform's dialog (an extended combo box in its newer look).
      const int nameBox = GetDlgItem(files, 0x047C) ? 0x047C : 0x0480;
      u.type(files, nameBox, "blue.srf");
      // This window belongs to the platform, so its button goes by the platform's IDOK and not by
      // the toolkit's id.
      u.press(files, IDOK);
      u.waitUntilClosed(files);
      // Read after the file dialog has gone, when its answer has been handed back, and before OK
      // closes the parameters dialog and takes the field with it.
      surfaceField = u.text(parameters, tq::target_parameters::kSurfaceFile);
      u.press(parameters, tq::ui::kIdOk);
      u.waitUntilClosed(parameters);
      // The dialogs are closed from the innermost outwards, because an owner stays disabled while
      // its modal child is open.
      u.press(targets, tq::ui::kIdOk);
      u.waitUntilClosed(targets);
    });
    const LWItemID cloud = session->carriers().front();
    EXPECT_TRUE(session->openInterface(cloud, error)) << error;
    for (const std::string& f : user.finish()) ADD_FAILURE() << f;

    ASSERT_EQ(session->host().fileRequests().size(), 1u);
    // Looks for the name within the text, as a file dialog can hand back a full path.
    EXPECT_NE(surfaceField.find("blue.srf"), std::string::npos) << surfaceField;
    const std::vector<std::string> block = session->saveBlock(cloud);
    // Four leading spaces mark a line nested under a target, whose own line starts with two.
    const auto surface = std::find_if(block.begin(), block.end(), [](const std::string& l) {
      return l.rfind("    Surface ", 0) == 0;
    });
    // The iterator is dereferenced next, so a block without a surface line has to stop the test
    // here.
    ASSERT_NE(surface, block.end());
    EXPECT_NE(surface->find("blue.srf"), std::string::npos) << *surface;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tqtest
