// thunderquill dialogs: an object's Thunderquill interface opened for the person at the
// screen, on the platform's own dialogs, as LightWave opens it on Windows; the scene saved
// with what the module saves after.
#include <cstdio>
#include <memory>
#include <string>

#include "command_failure.h"
#include "commands.h"
#include "edited_scene_file.h"
#include "interface_options.h"
#include "interrupts.h"
#include "layout_session.h"
#include "platform_ui.h"
#include "scene_parser.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kDialogsHelpHead[] =
    "usage: thunderquill dialogs SCENE --object NAME (--save OUT | --in-place) [--workdir DIR]\n"
    "\n"
    "Loads SCENE (see docs/scene-format.md) and the Layout module (zarqi_lw.p in the module\n"
    "folder) as Layout does and opens the Thunderquill interface of the object NAME (which\n"
    "must carry the handler) on the platform's own dialogs, for you to use: the module's file\n"
    "requests open the platform's file dialog. When the dialogs have closed the scene is saved\n"
    "with the block the module saves (Cancel leaves the object as it was); only that block is\n"
    "rewritten, every other byte of the file stays. Windows only.\n"
    "\n";

const char kDialogsHelpTail[] =
    "\n"
    "On a system without the platform's dialogs the command ends with exit status 2.\n";

// The options' lines come from ReadInterfaceOptions.
const CommandHelp kDialogsHelp{kDialogsHelpHead, 18, kDialogsHelpTail};

constexpr CommandFailure Fail{"dialogs"};

}  // namespace

int RunDialogsCommand(int argc, char** argv) {
  InterfaceOptions o;
  OptionReader args("dialogs", kDialogsHelp);
  if (const int code = ReadInterfaceOptions(argc, argv, args, false, o)) return StoppedStatus(code);
#if !defined(_WIN32)
  return Fail(2, "the platform's own dialogs exist on Windows only (see 'thunderquill edit')");
#else
  const std::string shownOut = o.inPlace ? o.scene : o.save;
  EditedScene edited(o.scene, AbsolutePath(shownOut),
                     AbsolutePath(o.workdir.empty() ? "." : o.workdir));
  std::string error;
  if (const int status = edited.open("dialogs", error)) return Fail(status, error);
  Scene& scene = edited.scene();
  LWItemID object = LW_NULL_ITEM;
  if (!FindCarryingObject(scene, o.object, object, error)) return Fail(2, o.scene + ": " + error);

  ScopedWorkingDirectory folder(o.workdir);
  if (!folder.ok()) return Fail(1, folder.error());

  std::unique_ptr<LayoutSession> session = LayoutSession::Start(LayoutModulePath(), scene, error);
  if (!session) return Fail(1, error);
  // Without our dialog service the module shows its own dialogs, as in LightWave.
  session->host().hideService(TQ_PLATFORM_UI_NAME);
  session->host().askForFiles(true);
  if (!session->openInterface(object, error)) return Fail(1, error);
  session->saveScene();
  session.reset();  // shutdown writes default.tqo
  // Interrupted while the dialogs ran: stop before the save, which nothing can take back.
  if (const int signal = Interruption()) {
    Fail(1, o.scene + ": interrupted; nothing saved");
    return 128 + signal;
  }
  if (!edited.save(object, error)) return Fail(1, error);
  std::printf("%s\n", edited.savedLine(shownOut).c_str());
  return 0;
#endif
}

}  // namespace tqhost
