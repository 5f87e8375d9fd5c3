// thunderquill bolt: the Modeler module's bolt command run on points given on the command
// line or taken from an object file, with the panel answered from the command line.
#include <cstdio>
#include <memory>
#include <string>

#include "commands.h"
#include "lwob_file.h"
#include "mesh_lwob.h"
#include "modeler_host.h"
#include "option_reader.h"
#include "point_text.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kBoltHelp[] =
    "usage: thunderquill bolt (--points \"x y z, x y z, ...\" | --select FILE.lwo)\n"
    "                         [--set \"LABEL=VALUE\" ...] [--cancel] [--workdir DIR]\n"
    "                         --out OUT.lwo\n"
    "\n"
    "Runs the Modeler module's Thunderquill command (zarqi_md.p in the module folder) the way\n"
    "Modeler runs it: on a mesh of the given points, all selected, in the order given (the\n"
    "first is where the bolt starts, the last where it ends), or on the points of an LWOB\n"
    "object file, all selected, whose polygons are kept. Writes the resulting mesh.\n"
    "\n"
    "  --points TEXT      control points: three numbers each, points separated by commas\n"
    "  --select FILE.lwo  take the points of this LWOB object file instead\n"
    "  --set LABEL=VALUE  answer the panel control with this label, exactly as the panel\n"
    "                     shows it: a number for number fields, 0 or 1 for check boxes, an\n"
    "                     item's text or its number from 0 for choices, e.g. \"Sides=6\",\n"
    "                     \"Make Curve=1\", \"Segment Limit=Level\". Repeatable (the last\n"
    "                     answer for a label wins); controls not named keep what the module\n"
    "                     set. The panel is printed as answered.\n"
    "  --cancel           cancel the panel: nothing is added and no setting changes\n"
    "  --workdir DIR      run the module in DIR (default: the current directory); it reads\n"
    "                     default.tqo there when it starts and writes it when it shuts down,\n"
    "                     so a later run sees the settings and seeds of this one\n"
    "  --out OUT.lwo      the LWOB file to write: the given points and everything the\n"
    "                     command added (a run the command discards adds nothing). LWOB has\n"
    "                     no curve type, so curves (\"Make Curve=1\") are written as\n"
    "                     polygons through their points.\n"
    "\n"
    "The command's messages are printed to stderr.\n"
    "Exit status: 0 the command ran; 3 it showed one of its messages; 2 usage or input\n"
    "error; 1 the module could not be run or the file could not be written.\n";

struct BoltOptions {
  std::string points;
  bool havePoints = false;
  std::string select;
  PanelAnswers answers;
  std::string workdir;
  std::string out;
};

// 0 to go on, -1 after --help, else the exit code.
int ReadOptions(int argc, char** argv, OptionReader& args, BoltOptions& o) {
  std::vector<std::string> sets;
  args.option("--points", o.points);
  args.option("--select", o.select);
  args.repeated("--set", sets);
  args.flag("--cancel", o.answers.cancel);
  args.option("--workdir", o.workdir);
  args.option("--out", o.out);
  if (const int code = args.read(argc, argv)) return code;
  o.havePoints = args.given("--points");
  for (const std::string& v : sets) {
    const std::size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0)
      return args.usage("--set needs LABEL=VALUE, not '" + v + "'");
    o.answers.values.emplace_back(v.substr(0, eq), v.substr(eq + 1));
  }
  if (o.havePoints == !o.select.empty())
    return args.usage("give the points with exactly one of --points and --select");
  if (o.out.empty()) return args.usage("--out OUT.lwo is required");
  if (o.answers.cancel && !o.answers.values.empty())
    return args.usage("--cancel and --set exclude each other");
  return 0;
}

bool StartingMesh(const BoltOptions& o, Mesh& mesh, std::string& error) {
  if (!o.select.empty()) {
    LwobObject object;
    if (!ReadLwobFile(o.select, object, error)) return false;
    mesh = LwobToMesh(object, true);
    return true;
  }
  std::vector<std::array<double, 3>> points;
  if (!ParsePointText(o.points, points, error)) {
    error = "--points: " + error;
    return false;
  }
  mesh = Mesh{};
  for (const auto& p : points) {
    MeshPoint m;
    for (std::size_t k = 0; k < 3; ++k) m.position[k] = p[k];
    m.selected = true;
    mesh.points.push_back(m);
  }
  return true;
}

}  // namespace

int RunBoltCommand(int argc, char** argv) {
  BoltOptions o;
  OptionReader args("bolt", kBoltHelp);
  if (const int code = ReadOptions(argc, argv, args, o)) return code < 0 ? 0 : code;

  ModelerHost host;
  std::string error;
  if (!StartingMesh(o, host.mesh(), error)) {
    std::fprintf(stderr, "thunderquill bolt: %s\n", error.c_str());
    return 2;
  }
  // The module runs in the working folder: the user's paths must not move with it.
  const std::string out = AbsolutePath(o.out);
  host.panels().setAnswers(o.answers);
  host.panels().setEcho(stdout);
  {
    ScopedWorkingDirectory folder(o.workdir);
    if (!folder.ok()) {
      std::fprintf(stderr, "thunderquill bolt: %s\n", folder.error().c_str());
      return 2;
    }
    std::unique_ptr<LoadedModule> module = LoadedModule::Open(ModelerModulePath(), error);
    if (!module || !host.runCommand(*module, error)) {
      std::fprintf(stderr, "thunderquill bolt: %s\n", error.c_str());
      return 1;
    }
    module->shutdown();
  }
  std::fflush(stdout);
  if (!host.panels().answerError().empty()) {
    std::fprintf(stderr, "thunderquill bolt: --set: %s\n", host.panels().answerError().c_str());
    return 2;
  }
  // What a real host would put up with silently, but a module author wants to hear about.
  for (const auto& edit : host.edits())
    if (edit->abandoned())
      std::fputs(
          "thunderquill bolt: warning: the command left its mesh edit open; the host "
          "discarded what it added\n",
          stderr);
  if (host.panels().undestroyedPanels() > 0)
    std::fprintf(stderr, "thunderquill bolt: warning: %d panel(s) not destroyed exactly once\n",
                 host.panels().undestroyedPanels());

  LwobObject object;
  if (!MeshToLwob(host.mesh(), object, error) || !WriteLwobFile(out, object, error)) {
    std::fprintf(stderr, "thunderquill bolt: %s\n", error.c_str());
    return 1;
  }
  const Mesh& mesh = host.mesh();
  std::printf("%s: %zu points, %zu polygons, %zu quads, %zu curves (written as polygons)\n",
              o.out.c_str(), mesh.points.size(), mesh.count(PolygonKind::Face),
              mesh.count(PolygonKind::Quad), mesh.count(PolygonKind::Curve));
  return host.messages().messages().empty() ? 0 : 3;
}

}  // namespace tqhost
