// thunderquill edit: an object's Thunderquill interface opened in the replacement host, a
// dialog script performed on its dialogs, and the scene saved with what the module saves.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "commands.h"
#include "dialog_script.h"
#include "dialog_script_runner.h"
#include "file_io.h"
#include "interface_options.h"
#include "layout_session.h"
#include "scene_parser.h"
#include "scene_warnings.h"
#include "scene_writer.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kEditHelp[] =
    "usage: thunderquill edit SCENE --object NAME --script FILE [--save OUT] [--workdir DIR]\n"
    "\n"
    "Loads SCENE (see docs/scene-format.md) and the Layout module (zarqi_lw.p in the module\n"
    "folder) as Layout does, opens the Thunderquill interface of the object NAME (which must\n"
    "carry the handler), performs the dialog script FILE on its dialogs (see\n"
    "docs/dialog-script.md) and then saves the scene with the block the module saves.\n"
    "\n"
    "  --object NAME   the object whose interface opens\n"
    "  --script FILE   the dialog script\n"
    "  --save OUT      where the scene is saved (default: back to SCENE)\n"
    "  --workdir DIR   the host's current directory while the module runs (default: the\n"
    "                  current one): the module reads default.tqo and default.tgt there, and\n"
    "                  the script's file answers are taken relative to it\n"
    "\n"
    "Message boxes the dialogs show are listed on stdout. What the module will ignore, change\n"
    "or cannot honour in the scene's blocks is listed on stderr first, one line each\n"
    "(FILE:LINE: warning: ..., see thunderquill render --help); it does not stop the edit.\n"
    "Exit status: 0 done; 2 usage error, a scene or script that cannot be read, or a script\n"
    "that stops (FILE:LINE: what went wrong on stderr; nothing is saved then); 1 the module\n"
    "could not be run or the scene could not be saved.\n";

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "thunderquill edit: %s\n", message.c_str());
  return code;
}

}  // namespace

int RunEditCommand(int argc, char** argv) {
  InterfaceOptions o;
  OptionReader args("edit", kEditHelp);
  if (const int code = ReadInterfaceOptions(argc, argv, args, true, o))
    return code < 0 ? 0 : code;

  // A script too large to be one is refused before it is read, so a huge file costs nothing.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(o.script, sizeError);
  if (!sizeError && size > kMaxScriptBytes)
    return Fail(2, o.script + ":1: the script is larger than " + std::to_string(kMaxScriptBytes) +
                       " bytes");
  std::string text;
  if (!tq::ReadWholeFile(o.script, text)) return Fail(2, o.script + ": cannot read the script");
  DialogScript script;
  ScriptError scriptError;
  if (!ParseDialogScript(text, script, scriptError))
    return Fail(2, o.script + ":" + std::to_string(scriptError.line) + ": " + scriptError.message);

  Scene scene;
  std::string error;
  if (!LoadSceneFile(o.scene, scene, error)) return Fail(2, error);
  LWItemID object = LW_NULL_ITEM;
  if (!FindCarryingObject(scene, o.object, object, error)) return Fail(2, o.scene + ": " + error);

  const std::string out = AbsolutePath(o.save.empty() ? o.scene : o.save);
  ScopedWorkingDirectory folder(o.workdir);
  if (!folder.ok()) return Fail(2, folder.error());

  const BlockCheck blocks = CheckBlocks(scene, o.scene);
  PrintHostWarnings(blocks.warnings, stderr);
  std::unique_ptr<LayoutSession> session = LayoutSession::Start(LayoutModulePath(), scene, error);
  if (!session) return Fail(1, error);
  PrintHostWarnings(LoadedSurfaceWarnings(*session, o.scene, blocks), stderr);
  DialogScriptRunner runner(script, session->host(), stdout);
  session->host().setDialogDriver([&runner](const TQDialogSession& s) { runner.drive(s); });
  if (!session->openInterface(object, error)) return Fail(1, error);
  if (!runner.finish()) {
    const ScriptError& e = runner.error();
    return Fail(2, o.script + ":" + std::to_string(e.line) + ": " + e.message + " (nothing saved)");
  }
  session->saveScene();
  session.reset();  // shutdown writes default.tqo
  if (!SaveSceneFile(out, scene, error)) return Fail(1, error);
  std::printf("saved %s\n", (o.save.empty() ? o.scene : o.save).c_str());
  return 0;
}

}  // namespace tqhost
