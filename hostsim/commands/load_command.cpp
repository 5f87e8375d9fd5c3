// thunderquill load: the Modeler module's object loader run on a bolt object file, the way
// Modeler offers it a file the user opens; what it hands over is written as an LWOB file.
#include <cstdio>
#include <memory>
#include <string>

#include "bolt_file.h"
#include "command_failure.h"
#include "commands.h"
#include "file_io.h"
#include "file_kind.h"
#include "gltf_object.h"
#include "lwob_file.h"
#include "make_folders.h"
#include "mesh_lwob.h"
#include "modeler_host.h"
#include "modeler_session.h"
#include "option_reader.h"
#include "recipe_check.h"
#include "text_scanner.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kLoadHelpHead[] =
    "usage: thunderquill load FILE.tqo [--workdir DIR] --out OUT.lwo|OUT.glb|OUT.gltf\n"
    "\n"
    "Runs the Modeler module's Thunderquill object loader (zarqi_md.p in the module folder)\n"
    "on a bolt object file: the loader rebuilds the bolt from the control points, settings\n"
    "and seeds in the file and hands it to the host, which writes it as an object file.\n"
    "\n";

const char kLoadHelpTail[] =
    "\n"
    "A file the loader refuses is named with the line and the field that failed.\n";

const CommandHelp kLoadHelp{kLoadHelpHead, 18, kLoadHelpTail};

// Status 1 is for files, folders or modules that cannot be used, and 2 for content that the loader
// or the conversion refuses.
constexpr CommandFailure Fail{"load"};

}  // namespace

// Nothing is written to the output until the loader has reported success and its mesh has been
// converted, so a refused file leaves an existing output untouched.
int RunLoadCommand(int argc, char** argv) {
  std::string file, workdir, outName, error;
  OptionReader args("load", kLoadHelp);
  const OptionRow rows[] = {
      {"file", "FILE.tqo", &file},
      {"--workdir", "DIR", &workdir,
       "run the module in DIR (default: the current directory); it reads\n"
       "default.tqo there when it starts and writes it when it shuts down,\n"
       "and a loaded file becomes those defaults"},
      {"--out", "OUT.lwo", &outName,
       "the file to write: LWOB, or glTF 2.0 when the name ends in .glb\n"
       "(binary) or .gltf (text, the buffer inside), with lines and curves\n"
       "as lines, tubes as triangles with normals, z negated for glTF's\n"
       "right-handed axes. LWOB has no curve type, so the curves of a file\n"
       "with MakeCurve set are written there as polygons through their\n"
       "points."},
  };
  args.declare(rows);
  // Any nonzero code ends the command before the checks for missing names, which a plain help
  // request would fail.
  if (const int code = args.read(argc, argv)) return StoppedStatus(code);
  if (file.empty()) return args.usage("no bolt object file given");
  if (outName.empty()) return args.usage("--out OUT.lwo is required");

  // The host reads the file too, to say what is wrong with one the loader refuses.
  std::string bytes, why;
  // Read before the working folder changes, so a relative name is taken from where the command was
  // started. The bytes are kept to explain a refusal after the loader has run.
  if (!tq::ReadWholeFile(file, bytes, tq::kMaxBoltFileBytes, why))
    return Fail(1, "cannot read " + file + ": " + why);

  // The module opens the file from the working folder: hand it a path that stays valid.
  ObjectImport import(AbsolutePath(file));
  // Resolved before --workdir takes effect: started in /a with --workdir /b, "x.lwo" means
  // /a/x.lwo.
  const std::string out = AbsolutePath(outName);
  ModelerHost host;
  {
    // Declared before the session and so destroyed after it, which keeps this folder current while
    // the session shuts down. The host and the import stand outside the block because their
    // results are needed afterwards.
    ScopedWorkingDirectory folder(workdir);
    if (!folder.ok()) return Fail(1, folder.error());
    std::unique_ptr<ModelerSession> session = ModelerSession::Start(ModelerModulePath(), error);
    // False means that the loader could not be run at all; its verdict on the file is a separate
    // matter, left in import.result().
    if (!session || !session->runLoader(host, import, error)) return Fail(1, error);
  }  // the session's end writes default.tqo in the working folder

  switch (import.result()) {
    case LWOBJIM_OK:
      break;
    case LWOBJIM_NOREC:
      // The explanations go from the most specific to the most general: another known kind of
      // file, then a recipe hidden behind a byte-order mark, then simply not a recipe.
      if (const std::string other = OtherKindOfFile(bytes, FileKind::Recipe); !other.empty())
        return Fail(2, file + " is " + other);
      // The size shrinks only if a mark was removed: a 103-byte file with the three-byte UTF-8
      // mark leaves 100. The rest must also pass as a recipe, or the advice to save without the
      // mark would not help.
      if (tq::WithoutByteOrderMark(bytes).size() < bytes.size() &&
          IsBoltRecipe(tq::WithoutByteOrderMark(bytes)))
        return Fail(2, file +
                           ":1: the recipe starts with a UTF-8 byte-order mark, which the "
                           "loader does not read; save it without one");
      return Fail(2, file + ": not a bolt recipe (its first word must be '" +
                         std::string(tq::kBoltFileToken) + "')");
    // The host's own check looks for the fault. If it finds none, the text is well formed and the
    // refusal is put down to the size of the bolt.
    case LWOBJIM_BADFILE: {
      const std::string fault = RecipeFault(bytes);
      return Fail(2, file + (fault.empty() ? ": the bolt it describes is too large for the "
                                             "loader (65535 points or more)"
                                           : ":" + fault));
    }
    case ObjectImport::kNoResult:
      return Fail(1, file + ": the loader could not open it");
    default:
      return Fail(2, file + ": the loader failed (result " + std::to_string(import.result()) + ")");
  }
  // Refused calls do not stop the command: the mesh is still written and the exit status is
  // unaffected.
  if (import.refusedCalls() > 0)
    std::fprintf(stderr, "thunderquill load: warning: the host refused %d of the loader's calls\n",
                 import.refusedCalls());

  LwobObject object;
  if (!MeshToLwob(import.mesh(), object, error)) return Fail(2, error);
  const Mesh& mesh = import.mesh();
  // Folders are made only now, so a refused recipe creates none. The curve polygons are passed
  // separately because LWOB itself has no curve type to mark them with.
  if (!MakeParentFolders(out, error) || !WriteObjectFile(out, object, CurvePolygons(mesh), error))
    return Fail(1, error);
  // The counts come from the loader's mesh, not from the converted object. A name ending in .glb
  // reports "lines", one ending in .lwo "polygons".
  std::printf("%s: %zu points, %zu polygons, %zu curves (written as %s)\n", outName.c_str(),
              mesh.points.size(), mesh.count(PolygonKind::Face), mesh.count(PolygonKind::Curve),
              GltfFormOf(out) ? "lines" : "polygons");
  return 0;
}

}  // namespace tqhost
