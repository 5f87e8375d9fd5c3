// thunderquill edit: an object's Thunderquill interface opened in the replacement host, a
// dialog script performed on its dialogs, and the scene saved with what the module saves
// for that object, the rest of the file untouched.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "command_failure.h"
#include "commands.h"
#include "dialog_script.h"
#include "dialog_script_runner.h"
#include "edited_scene_file.h"
#include "interface_options.h"
#include "interrupts.h"
#include "layout_session.h"
#include "named_file_checks.h"
#include "object_name_checks.h"
#include "scene_parser.h"
#include "scene_warnings.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kEditHelpHead[] =
    "usage: thunderquill edit SCENE --object NAME --script FILE (--save OUT | --in-place)\n"
    "                         [--attach] [--workdir DIR] [--verbose]\n"
    "       thunderquill edit SCENE --object NAME --detach (--save OUT | --in-place)\n"
    "\n"
    "Loads SCENE (see docs/scene-format.md) and the Layout module (zarqi_lw.p in the module\n"
    "folder) as Layout does, opens the Thunderquill interface of the object NAME (which must\n"
    "carry the handler), performs the dialog script FILE on its dialogs (see\n"
    "docs/dialog-script.md) and then saves the scene. Only the object's plug-in block is\n"
    "rewritten; every other byte of the file (comments, blank lines, spacing, other objects)\n"
    "stays as it was.\n"
    "\n";

const char kEditHelpTail[] =
    "\n"
    "Every message box the dialogs show is listed on stderr. What the module will ignore,\n"
    "change or cannot honour in the scene's blocks is listed on stderr first, one line each\n"
    "(FILE:LINE: warning: ..., see thunderquill render --help); it does not stop the edit.\n"
    "The scene is written to a temporary file first and renamed, so a failed save leaves the\n"
    "old file. A script that stops is named with its line (FILE:LINE: what went wrong, on\n"
    "stderr; exit status 2) and nothing is saved.\n";

// The options' lines come from ReadInterfaceOptions.
const CommandHelp kEditHelp{kEditHelpHead,
                            18,
                            kEditHelpTail,
                            {"--object", "--script", "--save", "--in-place", "--attach", "--detach",
                             "--workdir", "--verbose"}};

constexpr CommandFailure Fail{"edit"};

// The object the options name: one that carries the handler, or with --attach one that
// does not carry it yet.
bool FindEditedObject(const Scene& scene, const InterfaceOptions& o, LWItemID& id,
                      std::string& why) {
  if (!o.attach) {
    if (FindCarryingObject(scene, o.object, id, why)) return true;
    const SceneItem* item = scene.findByName(o.object);
    if (item && item->kind == LW_ITEM_OBJECT && !o.detach) why += " (--attach gives it one)";
    return false;
  }
  const SceneItem* item = scene.findByName(o.object);
  if (!item || item->kind != LW_ITEM_OBJECT) {
    why = NoObjectNamed(scene, o.object);
    return false;
  }
  if (item->hasHandler) {
    why = "the object '" + o.object +
          "' already carries the Thunderquill handler (leave out --attach)";
    return false;
  }
  id = item->id;
  return true;
}

// The script's text, from the file or, for "-", from standard input; at most one byte more
// than a script may hold, so that a huge one is refused without reading it all. 0 or the
// exit status after the message.
int ReadScript(const std::string& path, std::string& text) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "standard input" : path;
  // Some systems open a folder as if it were a file, others refuse it for another reason.
  std::error_code ec;
  if (!standardInput && std::filesystem::is_directory(path, ec))
    return Fail(1, "cannot read the script " + name + ": " + std::strerror(EISDIR));
  std::FILE* f = standardInput ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) return Fail(1, "cannot read the script " + name + ": " + std::strerror(errno));
  std::string data;
  char buffer[65536];
  errno = 0;
  while (data.size() <= kMaxScriptBytes) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (n == 0) break;
    data.append(buffer, n);
  }
  const int failed = std::ferror(f) ? (errno ? errno : EIO) : 0;
  if (!standardInput) std::fclose(f);
  if (failed) return Fail(1, "cannot read the script " + name + ": " + std::strerror(failed));
  if (data.size() > kMaxScriptBytes)
    return Fail(
        2, path + ":1: the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
  text.swap(data);
  return 0;
}

// The Names render would refuse in the scene as it stands, named as warnings in file, but for
// those already named: the edit itself writes no object file, but its dialogs may set one.
HostWarnings WarnObjectNames(const Scene& scene, const std::string& file, const RunFiles& files,
                             const HostWarnings& already) {
  HostWarnings found;
  for (HostWarning& w : CheckObjectFileNames(scene, file, files)) {
    w.message += ": render refuses the scene";
    const auto same = [&w](const HostWarning& a) { return a.message == w.message; };
    if (std::none_of(already.begin(), already.end(), same)) found.push_back(std::move(w));
  }
  PrintHostWarnings(found, stderr);
  return found;
}

}  // namespace

int RunEditCommand(int argc, char** argv) {
  InterfaceOptions o;
  OptionReader args("edit", kEditHelp);
  if (const int code = ReadInterfaceOptions(argc, argv, args, true, o)) return StoppedStatus(code);

  DialogScript script;
  if (!o.detach) {
    std::string text;
    if (const int code = ReadScript(o.script, text)) return code;
    ScriptError scriptError;
    if (!ParseDialogScript(text, script, scriptError))
      return Fail(2,
                  o.script + ":" + std::to_string(scriptError.line) + ": " + scriptError.message);
  }

  const std::string shownOut = o.inPlace ? o.scene : o.save;
  const std::string out = AbsolutePath(shownOut);
  // --detach runs no module, so it writes nothing in the working folder.
  EditedScene edited(o.scene, out,
                     o.detach ? "" : AbsolutePath(o.workdir.empty() ? "." : o.workdir));
  std::string error;
  if (const int status = edited.open("edit", error)) return Fail(status, error);
  Scene& scene = edited.scene();
  LWItemID object = LW_NULL_ITEM;
  if (!FindEditedObject(scene, o, object, error)) return Fail(2, o.scene + ": " + error);

  if (o.detach) {
    SceneItem& item = *scene.find(object);
    item.hasHandler = false;
    item.handlerBlock.clear();
  } else {
    RunFiles files;
    files.workFolder = AbsolutePath(o.workdir.empty() ? "." : o.workdir);
    files.files = {AbsolutePath(o.scene), out};
    const HostWarnings named = WarnObjectNames(scene, o.scene, files, {});
    // The module reads the surfaces and its own files where it runs: none may keep it waiting.
    const HostWarnings special = CheckNamedFileKinds(scene, o.scene, files.workFolder);
    for (const HostWarning& w : special) std::fprintf(stderr, "%s\n", FormatRefusal(w).c_str());
    if (!special.empty())
      return Fail(2, "the scene names files the module cannot read; nothing saved");
    ScopedWorkingDirectory folder(o.workdir);
    if (!folder.ok()) return Fail(1, folder.error());
    const BlockCheck blocks = CheckBlocks(scene, o.scene);
    PrintHostWarnings(blocks.warnings, stderr, o.verbose);
    std::unique_ptr<LayoutSession> session = LayoutSession::Start(LayoutModulePath(), scene, error);
    if (!session) return Fail(1, error);
    PrintHostWarnings(LoadedSurfaceWarnings(*session, o.scene, blocks), stderr, o.verbose);
    if (o.attach && !session->addHandler(object))
      return Fail(1, "the module made no instance for '" + o.object + "'");
    DialogScriptRunner runner(script, session->host(), stderr);
    session->host().setDialogDriver([&runner](const TQDialogSession& s) { runner.drive(s); });
    if (!session->openInterface(object, error)) return Fail(1, error);
    if (!runner.finish()) {
      const ScriptError& e = runner.error();
      return Fail(2,
                  o.script + ":" + std::to_string(e.line) + ": " + e.message + " (nothing saved)");
    }
    session->saveScene();
    session.reset();  // shutdown writes default.tqo
    WarnObjectNames(scene, shownOut, files, named);
  }
  // Interrupted while the dialogs ran: stop before the save, which nothing can take back.
  if (const int signal = Interruption()) {
    Fail(1, o.scene + ": interrupted; nothing saved");
    return 128 + signal;
  }
  if (!edited.save(object, error)) return Fail(1, error);
  std::printf("%s\n", edited.savedLine(shownOut).c_str());
  return 0;
}

}  // namespace tqhost
