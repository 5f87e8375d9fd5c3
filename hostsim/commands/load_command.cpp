// thunderquill load: the Modeler module's object loader run on a bolt object file, the way
// Modeler offers it a file the user opens; what it hands over is written as an LWOB file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "commands.h"
#include "lwob_file.h"
#include "mesh_lwob.h"
#include "modeler_host.h"
#include "option_reader.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kLoadHelp[] =
    "usage: thunderquill load FILE.tqo [--workdir DIR] --out OUT.lwo\n"
    "\n"
    "Runs the Modeler module's Thunderquill object loader (zarqi_md.p in the module folder)\n"
    "on a bolt object file: the loader rebuilds the bolt from the control points, settings\n"
    "and seeds in the file and hands it to the host, which writes it as an LWOB file.\n"
    "\n"
    "  --workdir DIR   run the module in DIR (default: the current directory); it reads\n"
    "                  default.tqo there when it starts and writes it when it shuts down,\n"
    "                  and a loaded file becomes those defaults\n"
    "  --out OUT.lwo   the LWOB file to write. LWOB has no curve type, so the curves of a\n"
    "                  file with MakeCurve set are written as polygons through their points.\n"
    "\n"
    "Exit status: 0 loaded; 2 usage error, a missing file or one that is not a bolt file;\n"
    "1 the module could not be run or the file could not be written.\n";

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "thunderquill load: %s\n", message.c_str());
  return code;
}

}  // namespace

int RunLoadCommand(int argc, char** argv) {
  std::string file, workdir, outName, error;
  OptionReader args("load", kLoadHelp);
  args.positional("file", file);
  args.option("--workdir", workdir);
  args.option("--out", outName);
  if (const int code = args.read(argc, argv)) return code < 0 ? 0 : code;
  if (file.empty()) return args.usage("no bolt object file given");
  if (outName.empty()) return args.usage("--out OUT.lwo is required");

  std::error_code failed;
  const auto status = std::filesystem::status(file, failed);
  if (!std::filesystem::exists(status))
    return Fail(2, file + ": no such file" + (failed ? " (" + failed.message() + ")" : ""));
  if (!std::filesystem::is_regular_file(status)) return Fail(2, file + ": not a file");
  if (std::FILE* f = std::fopen(file.c_str(), "rb"))
    std::fclose(f);
  else
    return Fail(2, file + ": cannot be opened (" + std::strerror(errno) + ")");

  // The module opens the file from the working folder: hand it a path that stays valid.
  ObjectImport import(AbsolutePath(file));
  const std::string out = AbsolutePath(outName);
  ModelerHost host;
  {
    ScopedWorkingDirectory folder(workdir);
    if (!folder.ok()) return Fail(2, folder.error());
    std::unique_ptr<LoadedModule> module = LoadedModule::Open(ModelerModulePath(), error);
    if (!module || !host.runLoader(*module, import, error)) return Fail(1, error);
    module->shutdown();
  }

  switch (import.result()) {
    case LWOBJIM_OK:
      break;
    case LWOBJIM_NOREC:
      return Fail(2, file + ": not a bolt file");
    case LWOBJIM_BADFILE:
      return Fail(2, file + ": a damaged bolt file, or a bolt too large to load");
    case ObjectImport::kNoResult:
      return Fail(2, file + ": the loader could not open it");
    default:
      return Fail(2, file + ": the loader failed (result " + std::to_string(import.result()) + ")");
  }
  if (import.refusedCalls() > 0)
    std::fprintf(stderr, "thunderquill load: warning: the host refused %d of the loader's calls\n",
                 import.refusedCalls());

  LwobObject object;
  if (!MeshToLwob(import.mesh(), object, error) || !WriteLwobFile(out, object, error))
    return Fail(1, error);
  const Mesh& mesh = import.mesh();
  std::printf("%s: %zu points, %zu polygons, %zu curves (written as polygons)\n", outName.c_str(),
              mesh.points.size(), mesh.count(PolygonKind::Face), mesh.count(PolygonKind::Curve));
  return 0;
}

}  // namespace tqhost
