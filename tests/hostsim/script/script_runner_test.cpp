// The dialog script runner on the Layout module's own dialogs, in process: the host's
// services, answers and message boxes as thunderquill edit serves them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "bolt_instance.h"
#include "dialog_script_runner.h"
#include "dialogs/assign_targets_dialog.h"
#include "headless/dialog_session.h"
#include "headless/headless_toolkit.h"
#include "layout_host.h"
#include "layout_module.h"
#include "layout_state.h"
#include "temp_folder.h"

namespace tqhost {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own as the working directory, a fresh module and a small scene.
// Run then plays one script from start to end and leaves the instance, the error and the log in
// members for the test to check.
class ScriptRunner : public ::testing::Test {
 protected:
  ScriptRunner() {
    // A random number in the name keeps test processes that run at the same time out of each
    // other's folders.
    std::random_device entropy;
    folder_ = fs::temp_directory_path() / ("tq-script-" + std::to_string(entropy()));
    fs::create_directory(folder_);
    // The old working directory has to be noted before the move, as the destructor goes back to
    // it.
    previous_ = fs::current_path();
    fs::current_path(folder_);
    // The module is reached through a function and outlives a single test, so it is overwritten
    // here to keep the state of an earlier test from carrying over.
    tq::TheLayoutModule() = tq::LayoutModule();
    // The same variable is passed for all three objects, so it cannot be relied on to name the Rod
    // afterwards; the lookup by name below settles it.
    for (const char* name : {"Cloud", "Rod", "Ball"}) scene.addItem(LW_ITEM_OBJECT, name, rod);
    scene.addItem(LW_ITEM_LIGHT, "Lamp", lamp);
    rod = scene.findByName("Rod")->id;
    // Frames 1 to 5 give the frame list five rows, so frame 2 is also row #2, and frame 6 has no
    // row.
    scene.firstFrame = 1;
    scene.lastFrame = 5;
    module.hostGlobal = LayoutHost::Global();
  }
  ~ScriptRunner() override {
    // The folder is left before it is removed, since Windows does not delete a directory that is a
    // process's current one.
    fs::current_path(previous_);
    std::error_code ignored;
    // The form with an error code does not throw for a file it cannot remove, which matters in a
    // destructor.
    fs::remove_all(folder_, ignored);
  }

  // Runs the script on the Assign Targets dialog; the runner's verdict.
  bool Run(const std::string& text) {
    DialogScript script;
    ScriptError parseError;
    EXPECT_TRUE(ParseDialogScript(text, script, parseError)) << parseError.message;
    LayoutHost host(scene);
    ActiveHost active(host);
    // The instance is a member so that its targets and mode can be checked after Run has returned.
    // A further Run in the same test replaces it, so no run sees the edits of the one before.
    instance = tq::CreateInstance(&module);
    // The lamp is a target from the start, so the Targets list opens with one row.
    tq::PushTarget(*instance, tq::NewTargetEntry(lamp));
    // A file of the test's own: Windows' tmpfile() makes its files in the drive's root, where
    // test processes running at once can collide and get none.
    tqtest::TempFolder logFolder;
    // The mode allows reading back through the same handle, and binary keeps Windows from
    // translating line ends.
    std::FILE* log = std::fopen(logFolder.file("log.txt").c_str(), "w+b");
    if (!log) {
      ADD_FAILURE() << "cannot make the log file";
      return false;
    }
    DialogScriptRunner runner(script, host, log);
    tq::ui::HeadlessToolkit ui;
    // One runner serves each window the toolkit hands over, so a nested dialog goes on in the
    // script where the outer one stood. The session belongs to the window and is made anew for
    // each.
    ui.setDriver([&](tq::ui::HeadlessWindow& w) {
      tq::ui::DialogSession session(w);
      runner.drive(*session.table());
    });
    // A string_view need not end in a zero, so both texts are copied before c_str() is passed on.
    // The box goes to the same host that the runner was given.
    ui.setAnswerer([&](std::string_view t, std::string_view c, tq::ui::MessageButtons b) {
      const std::string message(t), caption(c);
      return host.messageBox(message.c_str(), caption.c_str(),
                             b == tq::ui::MessageButtons::OkCancel ? TQ_MB_OKCANCEL : TQ_MB_OK);
    });
    tq::AssignTargetsDialog dialog(ui, *instance);
    dialog.runModal();
    // The verdict is asked for after the dialog has closed, and the runner's error is read after
    // that. An answer that nothing took, for example, is a fault even though OK has already closed
    // the dialog.
    const bool ok = runner.finish();
    // The host's records go with it.
    instance->objectInfo = nullptr;
    instance->sceneInfo = nullptr;
    error = runner.error();
    logged.clear();
    // C requires a repositioning or a flush between writing to a stream and reading from it, and
    // the reading has to start at the beginning anyway.
    std::rewind(log);
    // The character is held as an int so that a byte of 0xFF is not mistaken for EOF.
    for (int c; (c = std::fgetc(log)) != EOF;) logged += char(c);
    std::fclose(log);
    return ok;
  }
  std::vector<LWItemID> Targets() const {
    std::vector<LWItemID> out;
    for (const auto& t : instance->targets) out.push_back(t->item);
    return out;
  }

  Scene scene;
  // Declared before the instance, and so destroyed after it, because the instance keeps a pointer
  // to its module.
  tq::LayoutState module;
  std::unique_ptr<tq::BoltInstance> instance;
  LWItemID rod = 0, lamp = 0;
  ScriptError error;
  std::string logged;

 private:
  fs::path folder_, previous_;
};

TEST_F(ScriptRunner, PerformsAFlowThroughNestedDialogs) {
  EXPECT_TRUE(Run(R"(
dialog "Assign Targets"
expect rows Targets 1
click "Items in Scene" Rod
press "> Add >"
expect selected Targets Rod
press "Set Parameters"
  dialog "Set Target Parameters"
  expect text 1002 Rod
  click "&Target" Lamp
  click "&Target" Rod
  type Branches 40
  answer warning
  press ok
  expect message "Please enter an integer between 0 and 32."
  expect focus Branches
  type Branches 4
  answer file rod.tgt
  press Save
  press OK
click Targets #2
press "Strike Sequence"
  dialog 105
  answer cancel
  press "Clear Frames"
  answer ok
  press "set frames"
  click 1023 frame 2
  expect row 1023 frame 2 "[X] 2"
  press "&clear   frames"
  expect row 1023 #2 "[  ] 2"
  press OK
choose "One Target"
press OK
)")) << error.line
     << ": " << error.message;
  EXPECT_EQ(Targets(), (std::vector<LWItemID>{lamp, rod}));
  EXPECT_EQ(instance->StrikeMode, 2);
  const auto& r = *instance->targets.back();
  EXPECT_EQ(r.parameters.Branches, 4);
  // Only frame 2 is off: 0xFF without bit 2 is 0xFB. The first Clear Frames was cancelled and Set
  // Frames was agreed to. With the row of frame 2 clicked, the second Clear Frames takes that
  // frame alone and asks nothing, or the script would have failed for want of an answer.
  EXPECT_EQ(r.strikeFrames[0], 0xFF & ~(1 << 2));
  // The relative path ends up in the test's folder, which is the working directory.
  EXPECT_TRUE(fs::exists("rod.tgt"));
  EXPECT_NE(logged.find("message box 'Set Target Parameters': 'Please enter an integer between "
                        "0 and 32.'"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("message box 'Clear Frames': 'Clear all frames?'"), std::string::npos);
}

// Ending with the dialog open is no fault when the script holds no actions, unlike the script
// below that stops inside Set Target Parameters.
TEST_F(ScriptRunner, AScriptWithoutActionsLeavesTheInterfaceAsWithCancel) {
  for (const char* text : {"", "\n# only a comment\n"}) {
    EXPECT_TRUE(Run(text)) << error.line << ": " << error.message;
    EXPECT_EQ(Targets(), (std::vector<LWItemID>{lamp}));
    EXPECT_EQ(instance->StrikeMode, 0);
  }
}

TEST_F(ScriptRunner, StopsAtTheFirstFaultAndTheDialogsCancel) {
  struct Case {
    std::string script;
    int line;
    std::string message;
    // Set for faults that come to light only after OK was pressed: the dialog has then already put
    // its values into the instance.
    bool closedWithOk = false;  // the command then saves nothing
  };
  const Case cases[] = {
      {"press Add\n", 1,
       "the dialog 'Assign Targets' has no control 'Add' (its controls are 'Source Name', "
       "'Items in Scene', '> Add >', '< Remove <', '>> Add  All >>', '<< Remove All <<', "
       "'All Targets', 'Nearest Target', 'One Target', 'Strike Sequence', 'Randomize', "
       "'Targets', 'Set Parameters', 'OK', 'Cancel')"},
      {"press \"Set Paramters\"\n", 1,
       "the dialog 'Assign Targets' has no control 'Set Paramters', did you mean 'Set "
       "Parameters'? (its controls are 'Source Name', "
       "'Items in Scene', '> Add >', '< Remove <', '>> Add  All >>', '<< Remove All <<', "
       "'All Targets', 'Nearest Target', 'One Target', 'Strike Sequence', 'Randomize', "
       "'Targets', 'Set Parameters', 'OK', 'Cancel')"},
      {"click Targets Lmap\n", 1,
       "the list 'Targets' has no row 'Lmap' (it has 1 rows), did you mean 'Lamp'?"},
      {"click Targets Lamp\npress \"Strike Sequence\"\nclick 1023 frame 6\n", 3,
       "the list '1023' has no row for frame 6 (it has 5 rows)"},
      {"press \"Set Parameters\"\ntype Branches 33\n# the field is left as OK is pressed\n"
       "press OK\n",
       4,
       "the dialog 'Set Target Parameters' refused 'Branches': Please enter an integer between "
       "0 and 32. (if the script expects it, write 'answer warning' before this line)"},
      {"press \"Set Parameters\"\ntype Twist 2\nanswer warning\npress OK\ntype Twist x\n"
       "press Copy\n",
       6,
       "the dialog 'Set Target Parameters' refused 'Twist': Please enter a number. (if the "
       "script expects it, write 'answer warning' before this line)"},
      {"click Targets Lamp\npress \"Strike Sequence\"\ntype \"Strike Probability\" 101\n"
       "press OK\n",
       4,
       "the dialog 'Strike Sequence' refused 'Strike Probability': Please enter a number "
       "between 0 and 100. (if the script expects it, write 'answer warning' before this line)"},
      {"type \"Source Name\" \"a\\nb\"\npress OK\n", 2,
       "the dialog 'Assign Targets' refused 'Source Name': Please enter the Source Name without "
       "control characters (line breaks, tabs). (if the script expects it, write 'answer "
       "warning' before this line)"},
      {"answer warning\npress OK\n", 1, "no field or dialog refused a value after this answer",
       true},
      {"press \"Set Parameters\"\nanswer file \"/" + std::string(80, 's') +
           ".srf\"\npress Browse\n",
       2,
       "the file request 'Load Surface' holds at most 79 characters: the path '/" +
           std::string(80, 's') + ".srf' (85 characters) cannot be chosen"},
      {"click Targets Rod\n", 1, "the list 'Targets' has no row 'Rod' (it has 1 rows)"},
      {"click Targets #3\n", 1, "the list 'Targets' has no row #3 (it has 1 rows)"},
      {"click OK #1\n", 1, "'OK' is a push button, not a list"},
      {"type Targets x\n", 1, "'Targets' is a list box: it cannot be typed into"},
      {"press \"<< Remove All <<\"\npress \"Strike Sequence\"\n", 2,
       "'Strike Sequence' is disabled"},
      {"dialog \"Strike Sequence\"\n", 1,
       "the dialog 'Strike Sequence' is not open (the open dialog is 'Assign Targets')"},
      {"click Targets Lamp\npress \"Strike Sequence\"\npress \"Set Frames\"\n", 3,
       "the dialog asked 'Select all frames?' ('Select Frames') and the script gives no answer "
       "before this line (answer ok or cancel)"},
      {"press \"Set Parameters\"\npress Load\n", 2,
       "the dialog asked for a file ('Load Target Settings', '*.tgt') and the script gives no "
       "answer before this line (answer file PATH or no-file)"},
      {"answer no-file\npress OK\n", 1, "no file request took this answer", true},
      {"answer ok\npress OK\n", 1, "no message box took this answer", true},
      {"press Cancel\npress OK\n", 2, "no dialog is open (the interface has closed)"},
      {"press \"Set Parameters\"\n\n# done\n", 3,
       "the script ends while the dialog 'Set Target Parameters' is still open"},
      {"expect rows Targets 2\n", 1, "expected 2 rows in 'Targets', found 1"},
      {"expect text \"Source Name\" x.lwo\n", 1,
       "expected the text of 'Source Name' 'x.lwo', found 'tquill.lwo'"},
      {"expect checked \"One Target\"\n", 1, "expected 'One Target' to be checked"},
      {"expect message hello\n", 1, "expected the message 'hello', but none was shown"},
  };
  // These five lines change the mode to 1, then fill, empty and refill the targets, so there are
  // edits for Cancel to drop. They leave the lamp as the one target, just as it was at the start,
  // so it is the mode that tells a cancelled dialog (0) from one closed with OK (1).
  for (const Case& c : cases) {
    EXPECT_FALSE(Run(std::string("choose \"Nearest Target\"\npress \">> add all >>\"\n"
                                 "press \"<< Remove All <<\"\nclick \"Items in Scene\" Lamp\n"
                                 "press \"> Add >\"\n") +
                     c.script))
        << c.script;
    EXPECT_EQ(error.line, c.line + 5) << c.script;
    EXPECT_EQ(error.message, c.message) << c.script;
    EXPECT_EQ(Targets(), (std::vector<LWItemID>{lamp})) << c.script;
    EXPECT_EQ(instance->StrikeMode, c.closedWithOk ? 1 : 0) << c.script;
  }
}

}  // namespace
}  // namespace tqhost
