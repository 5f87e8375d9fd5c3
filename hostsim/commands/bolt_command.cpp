// thunderquill bolt: the Modeler module's bolt command run on points given on the command
// line or taken from an object file, with the panel answered from the command line.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "bolt_file.h"
#include "command_failure.h"
#include "commands.h"
#include "file_io.h"
#include "file_status.h"
#include "gltf_object.h"
#include "lwob_file.h"
#include "make_folders.h"
#include "mesh_lwob.h"
#include "modeler_host.h"
#include "modeler_session.h"
#include "object_file_input.h"
#include "option_reader.h"
#include "point_selection.h"
#include "point_text.h"
#include "working_directory.h"

namespace tqhost {
namespace {

const char kBoltHelpHead[] =
    "usage: thunderquill bolt (--points \"x y z, x y z, ...\" | --select FILE.lwo[:LIST])\n"
    "                         [--set \"LABEL=VALUE\" ...] [--seed N|time] [--cancel]\n"
    "                         [--workdir DIR] --out OUT.lwo|OUT.glb|OUT.gltf\n"
    "\n"
    "Runs the Modeler module's Thunderquill command (zarqi_md.p in the module folder) the way\n"
    "Modeler runs it: on a mesh of the given points, all selected, in the order given (the\n"
    "first is where the bolt starts, the last where it ends), or on the points of an LWOB\n"
    "object file, whose polygons are kept. Writes the resulting mesh.\n"
    "\n";

const char kBoltHelpTail[] =
    "\n"
    "The command's messages are printed to stderr (exit status 3).\n"
    "\n"
    "Seeds: with \"Random Shape Seed\" or \"Random Branch Seed\" on (the default) the module\n"
    "draws the seed itself, and the run prints the seeds it drew with the --set answers that\n"
    "make the same bolt again. The module's seed generator starts afresh whenever the module\n"
    "is loaded, and every run loads it afresh, so every run draws the same seeds (41, then\n"
    "18467); for another bolt give other seeds, e.g. --set \"Shape Seed=7\" --set \"Random\n"
    "Shape Seed=0\", or let --seed choose them (the panel printed shows them).\n";

const CommandHelp kBoltHelp{kBoltHelpHead, 21, kBoltHelpTail};

// OptionTable hands out the addresses of these fields, so the object has to stay where it is until
// the options are read. points and select exclude each other, and answers collects --cancel, the
// --seed answers and the --set answers, in that order of filling.
struct BoltOptions {
  std::string points;
  // Kept apart from points, so that --points with an empty text still counts as given and gets the
  // message of the point parser.
  bool havePoints = false;
  std::string select;
  PanelAnswers answers;
  std::string workdir;
  std::string out;
  std::optional<std::string> seed;  // --seed N or time
};

// The rows point into o and sets, so both must outlive the read that fills them. --set goes to
// sets as raw text, because splitting it into label and value waits until the whole command line
// is known.
std::vector<OptionRow> OptionTable(BoltOptions& o, std::vector<std::string>& sets) {
  return {
      {"--points", "TEXT", &o.points,
       "control points: three finite numbers each, points separated by\n"
       "commas"},
      {"--select", "FILE.lwo", &o.select,
       "take the points of this LWOB object file instead, all selected in\n"
       "file order; FILE.lwo:LIST selects only the listed points, in the\n"
       "order listed: point numbers from 0 and ranges, e.g. \"in.lwo:0,3,7-9\"\n"
       "(\"9-7\" runs down). Every point of the file must be finite."},
      {"--set", "LABEL=VALUE", &sets,
       "answer the panel control with this label: a number for number\n"
       "fields, 0 or 1 for check boxes, an item's text or its number from 0\n"
       "for choices, e.g. \"Sides=6\", \"Make Curve=1\", \"Segment\n"
       "Limit=Level\". Letter case and blanks do not count, and the\n"
       "beginning of a label is enough when it fits one control only\n"
       "(\"twist=0.5\", \"start radius=0.2\"). Repeatable (the last answer for\n"
       "a control wins); controls not named keep what the module set. The\n"
       "panel is printed as answered."},
      {"--cancel", "", &o.answers.cancel,
       "cancel the panel (after filling in any --set answers): nothing is\n"
       "added and no setting changes"},
      {"--workdir", "DIR", &o.workdir,
       "run the module in DIR (default: the current directory); it reads\n"
       "default.tqo there when it starts and writes it when it shuts down,\n"
       "so a later run sees the settings and seeds of this one"},
      {"--seed", "N|time", &o.seed,
       "for another bolt each run: the host draws Shape Seed and Branch\n"
       "Seed (1 to 32767) from its own generator started at N, or at the\n"
       "time, and answers the panel with them and both random options off\n"
       "(before any --set, which still wins)"},
      {"--out", "OUT.lwo", &o.out,
       "the file to write: the given points and everything the\n"
       "command added (a run the command discards adds nothing). An LWOB\n"
       "file, or glTF 2.0 when the name ends in .glb (binary) or .gltf\n"
       "(text, the buffer inside): lines and curves as lines, tubes as\n"
       "triangles with normals, z negated for glTF's right-handed axes.\n"
       "LWOB has no curve type, so curves (\"Make Curve=1\") are written\n"
       "there as polygons through their points."},
  };
}

// --seed: seeds drawn by the host, answered with the random options off. The module's own
// generator lives inside it and starts afresh at every load, so no host can seed it; seeds
// given in its panel are what varies the bolt. False when text is neither a number nor
// "time".
bool SeedAnswers(const std::string& text, PanelAnswers& answers) {
  std::uint32_t start = 0;
  if (text == "time") {
    start = std::uint32_t(std::time(nullptr));
  } else {
    // For an unsigned type from_chars takes no sign and skips no blanks, and it reports an error
    // for empty text or a number above 4294967295. The end check refuses what is left over: "7x"
    // parses as 7 but stops before the x.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), start);
    if (error != std::errc() || end != text.data() + text.size()) return false;
  }
  std::mt19937 random(start);
  // The remainder runs from 0 to 32766, so the seed runs from 1 to 32767: a draw of 32766 gives
  // 32767, and a draw of 32767 gives 1. The standard fixes the sequence of mt19937, so the same N
  // gives the same seeds on every platform.
  const auto draw = [&random] { return std::to_string(1 + random() % 32767); };
  // The two are initialised from left to right, so the shape seed takes the first draw and the
  // branch seed the second. Swapping them would change the bolt a given N stands for.
  const std::string shape = draw(), branch = draw();
  // These go in front and ReadOptions appends the --set answers afterwards. As the last answer for
  // a control wins, a --set "Shape Seed=7" overrides the seed drawn here.
  answers.values.insert(answers.values.begin(), {{"Random Shape Seed", "0"},
                                                 {"Random Branch Seed", "0"},
                                                 {"Shape Seed", shape},
                                                 {"Branch Seed", branch}});
  return true;
}

// 0 to go on, -1 after --help, else the exit code.
int ReadOptions(int argc, char** argv, OptionReader& args, BoltOptions& o) {
  std::vector<std::string> sets;
  args.declare(OptionTable(o, sets));
  if (const int code = args.read(argc, argv)) return code;
  o.havePoints = args.given("--points");
  if (o.seed && !SeedAnswers(*o.seed, o.answers))
    return args.usage("--seed takes a whole number from 0 to 4294967295 or 'time', not '" +
                      *o.seed + "'");
  for (const std::string& v : sets) {
    // The split is at the first '=': "Sides=6" gives label "Sides" and value "6", and a further
    // '=' stays in the value. "=6" is refused for its empty label, while "Sides=" passes with an
    // empty value. Whether the label fits a control shows only when the panel is answered.
    const std::size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0)
      return args.usage("--set needs LABEL=VALUE, not '" + v + "'");
    o.answers.values.emplace_back(v.substr(0, eq), v.substr(eq + 1));
  }
  // Equal sides mean both or neither: with both options given it compares true with true, with
  // none false with false. An empty --select text counts as not given.
  if (o.havePoints == !o.select.empty())
    return args.usage("give the points with exactly one of --points and --select");
  if (o.out.empty()) return args.usage("--out OUT.lwo is required");
  return 0;
}

constexpr CommandFailure Fail{"bolt"};

// 0 with the mesh the command starts from, else the exit code after the message.
int StartingMesh(const BoltOptions& o, Mesh& mesh) {
  std::string error;
  // The two sources differ in what they bring: an object file can supply polygons as well as
  // points, while --points yields bare points.
  if (!o.select.empty()) {
    PointSelection selection;
    if (!ParsePointSelection(o.select, selection, error)) return Fail(2, error);
    LwobObject object;
    if (const int status = ReadObjectFile(
            Fail, selection.file, " (and writes an object file that --select takes)", object))
      return status;
    return SelectPoints(object, selection, mesh, error) ? 0 : Fail(2, error);
  }
  std::vector<std::array<double, 3>> points;
  if (!ParsePointText(o.points, points, error)) return Fail(2, "--points: " + error);
  // Starts from an empty mesh, then adds the points in the order typed, which the command relies
  // on for the start and end of the bolt.
  mesh = Mesh{};
  for (const auto& p : points) {
    MeshPoint m;
    for (std::size_t k = 0; k < 3; ++k) m.position[k] = p[k];
    m.selected = true;
    mesh.points.push_back(m);
  }
  return 0;
}

// The value of the accepted panel's control with this label, or 0.
std::int32_t PanelValue(const RequestPanels& panels, const std::string& label) {
  // Takes the first match among accepted panels and needs the exact label, without the shortening
  // --set allows. Since 0 also stands for a missing control, a run with no accepted panel looks
  // like one with both random options off, and PrintDrawnSeeds prints nothing.
  for (const Panel& panel : panels.panels())
    if (panel.accepted)
      for (const PanelControl& c : panel.controls)
        if (c.label == label) return c.intValue;
  return 0;
}

// With "Random Shape Seed" or "Random Branch Seed" on, the seeds the module drew, as it saved
// them in the working folder's default.tqo at shutdown (a file written before the run is not
// this run's), so that the bolt can be made again by giving them.
void PrintDrawnSeeds(const RequestPanels& panels, const std::string& settings,
                     std::int64_t runStart) {
  const bool shape = PanelValue(panels, "Random Shape Seed") != 0;
  const bool branch = PanelValue(panels, "Random Branch Seed") != 0;
  std::string bytes, why;
  tq::BoltParameters drawn;
  if (!shape && !branch) return;
  const std::optional<FileStatus> status =
      ReadFileWithStatus(settings, bytes, tq::kMaxBoltFileBytes, why);
  // An unreadable, older or malformed file ends this silently, since the line is only a help to
  // the user. The status must be tested before it is dereferenced, and drawn is usable only after
  // ReadBoltFile succeeds.
  if (!status || status->written < runStart || !tq::ReadBoltFile(bytes, drawn)) return;
  // Each piece starts with its own blank, so they join up after the colon. With both options on
  // and seeds 41 and 18467, this becomes --set "Shape Seed=41" --set "Branch Seed=18467", and the
  // printf adds the two answers that turn the random options off.
  std::string given;
  if (shape) given += " --set \"Shape Seed=" + std::to_string(drawn.BoltSeed) + "\"";
  if (branch) given += " --set \"Branch Seed=" + std::to_string(drawn.BranchSeed) + "\"";
  std::printf("seeds drawn by the module: %s%s%s (the same bolt again:%s%s%s)\n",
              shape ? ("Shape Seed " + std::to_string(drawn.BoltSeed)).c_str() : "",
              shape && branch ? ", " : "",
              branch ? ("Branch Seed " + std::to_string(drawn.BranchSeed)).c_str() : "",
              given.c_str(), shape ? " --set \"Random Shape Seed=0\"" : "",
              branch ? " --set \"Random Branch Seed=0\"" : "");
}

}  // namespace

// Builds the mesh, runs the module on it inside the working folder, then reports and writes the
// result from the user's own folder. A failure before the write leaves the output file untouched.
int RunBoltCommand(int argc, char** argv) {
  BoltOptions o;
  OptionReader args("bolt", kBoltHelp);
  if (const int code = ReadOptions(argc, argv, args, o)) return StoppedStatus(code);

  ModelerHost host;
  // Done before the change of folder, so that a relative --select path is found from where the
  // user typed it.
  if (const int code = StartingMesh(o, host.mesh())) return code;
  // The module runs in the working folder: the user's paths must not move with it.
  const std::string out = AbsolutePath(o.out);
  std::string error;
  host.panels().setAnswers(o.answers);
  host.panels().setEcho(stdout);
  const std::string settings =
      AbsolutePath(o.workdir.empty() ? "default.tqo" : o.workdir + "/default.tqo");
  // Must be taken before the session starts: PrintDrawnSeeds rejects a default.tqo written earlier
  // than this.
  const std::int64_t runStart = FileClockNow();
  {
    // Declared before session and therefore destroyed after it, so the module shuts down while the
    // working folder is still current.
    ScopedWorkingDirectory folder(o.workdir);
    if (!folder.ok()) return Fail(1, folder.error());
    std::unique_ptr<ModelerSession> session = ModelerSession::Start(ModelerModulePath(), error);
    if (!session || !session->runCommand(host, error)) return Fail(1, error);
  }  // the session's end writes default.tqo in the working folder
  // Pushes out the echoed panel before messages go to stderr, which keeps the two in order when
  // they share a terminal.
  std::fflush(stdout);
  // Wrong answers come to light only once the panel has run, so the module has already finished
  // here, but no output file is written.
  if (!host.panels().answerError().empty()) return Fail(2, "--set: " + host.panels().answerError());
  // Has to follow the end of the session, which is when the seeds reach the file.
  PrintDrawnSeeds(host.panels(), settings, runStart);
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

  // The mesh is converted for glTF output too, and a mesh that cannot be converted stops the
  // command before any folder is made.
  LwobObject object;
  if (!MeshToLwob(host.mesh(), object, error)) return Fail(2, error);
  const Mesh& mesh = host.mesh();
  if (!MakeParentFolders(out, error) || !WriteObjectFile(out, object, CurvePolygons(mesh), error))
    return Fail(1, error);
  std::printf("%s: %zu points, %zu polygons, %zu quads, %zu curves (written as %s)\n",
              o.out.c_str(), mesh.points.size(), mesh.count(PolygonKind::Face),
              mesh.count(PolygonKind::Quad), mesh.count(PolygonKind::Curve),
              GltfFormOf(out) ? "lines" : "polygons");
  // The mesh has been written even when the status is 3.
  return host.messages().messages().empty() ? 0 : 3;
}

}  // namespace tqhost
