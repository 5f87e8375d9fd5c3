/*
 * Runs a recipe through the loaded module and gathers geometry, counts and messages into one
 * DesignResult. Each run first rounds the recipe as its file would, then passes that stored form
 * to the object loader, to the bolt command if tubes are wanted, and to a last pair of command
 * calls that reveal corrected values. The steps share the session and the scratch folder, while
 * each makes a host of its own, so no mesh or panel carries over. A step that fails adds a message
 * or nothing at all, and the next one still runs.
 */
#include "design_runner.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "bolt_file.h"
#include "file_io.h"
#include "modeler_host.h"
#include "text_scanner.h"
#include "working_directory.h"

namespace tqhost {
namespace {

// Gives an empty string with the reason on failure. create_directory returns false without an
// error when the name is taken, so a folder that already exists is not adopted and another random
// number is tried, up to 100 times.
std::string MakeScratchFolder(std::string& error) {
  std::error_code failed;
  const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
  if (failed) {
    error = "no temporary folder: " + failed.message();
    return "";
  }
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("thunderquill-design-" + std::to_string(entropy()));
    if (std::filesystem::create_directory(candidate, failed)) return candidate.string();
  }
  error =
      "cannot make a folder under " + base.string() + (failed ? " (" + failed.message() + ")" : "");
  return "";
}

// Seventeen significant digits are enough for a double to be read back as the same value.
std::string Real(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The command's panel answered as a user would fill it for this recipe; the seeds are the
// recipe's own, never drawn.
PanelAnswers CommandAnswers(const DesignRecipe& r) {
  const tq::BoltParameters& b = r.bolt;
  const bool level = b.SegmentLimit != 0;
  PanelAnswers a;
  a.values = {{"Segment Limit", level ? "1" : "0"},
              {"Sides", std::to_string(r.tube.sides)},
              {"Start Radius", Real(r.tube.startRadius)},
              {"End Radius", Real(r.tube.endRadius)},
              {"Twist (0.0-1.0)", Real(b.Twist)},
              {"Branches", std::to_string(b.Branches)},
              {"Shape Seed", std::to_string(b.BoltSeed)},
              {"Random Shape Seed", "0"},
              {"Branch Seed", std::to_string(b.BranchSeed)},
              {"Random Branch Seed", "0"},
              {"Make Curve", b.MakeCurve != 0 ? "1" : "0"}};
  // SegLen holds a level or a length depending on SegmentLimit, so just one of these two controls
  // is answered.
  if (level) {
    // The panel's level is a whole number: the level the loader also subdivides to.
    const double l = std::trunc(b.SegLen);
    // Clamped before the cast, since converting a double beyond the integer's range is undefined:
    // 3.9 gives 3, -3.9 gives -3 and 1e12 gives INT_MAX.
    const long long level32 = l < INT_MIN ? INT_MIN : l > INT_MAX ? INT_MAX : (long long)l;
    a.values.emplace_back("Subdivide Level", std::to_string(level32));
  } else {
    a.values.emplace_back("Segment Length", Real(b.SegLen));
  }
  return a;
}

// Points from firstPoint on; polygons of two points and curves become segments, larger
// faces triangle fans. Vertices are renumbered from firstPoint.
void CollectGeometry(const Mesh& mesh, std::size_t firstPoint, DesignGeometry& out) {
  // firstPoint must not exceed the number of points, or this unsigned subtraction wraps.
  out.positions.reserve((mesh.points.size() - firstPoint) * 3);
  for (std::size_t i = firstPoint; i < mesh.points.size(); ++i)
    for (double c : mesh.points[i].position) out.positions.push_back(static_cast<float>(c));
  for (const MeshPolygon& p : mesh.polygons) {
    const auto& v = p.vertices;
    auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(v[k] - firstPoint); };
    bool inside = true;
    // A polygon that touches any point before firstPoint is dropped whole, because at() would wrap
    // for that vertex.
    for (std::uint32_t n : v) inside = inside && n >= firstPoint;
    if (!inside || v.size() < 2) continue;
    // A curve through four points becomes three segments, 0-1, 1-2 and 2-3.
    if (p.kind == PolygonKind::Curve || v.size() == 2) {
      for (std::size_t k = 1; k < v.size(); ++k)
        out.segments.insert(out.segments.end(), {at(k - 1), at(k)});
      continue;
    }
    // The fan starts at the first vertex: a face 0, 1, 2, 3 gives 0, 1, 2 and 0, 2, 3, which
    // covers a convex face.
    for (std::size_t k = 2; k < v.size(); ++k)
      out.triangles.insert(out.triangles.end(), {at(0), at(k - 1), at(k)});
  }
}

// The pointer leads into the panel's own controls, so it is good only as long as they are; null
// when no label matches.
const PanelControl* FindControl(const Panel& panel, const std::string& label) {
  for (const PanelControl& c : panel.controls)
    if (c.label == label) return &c;
  return nullptr;
}

}  // namespace

// One radius may be zero, giving a tube that tapers to a point. Default TubeSettings ask for no
// tube, as they have one side.
bool WantsTubes(const DesignRecipe& recipe) {
  return recipe.bolt.MakeCurve == 0 && recipe.tube.sides >= 2 &&
         (recipe.tube.startRadius != 0.0 || recipe.tube.endRadius != 0.0);
}

std::unique_ptr<DesignRunner> DesignRunner::Start(const std::string& modulePath,
                                                  std::string& error) {
  std::unique_ptr<DesignRunner> runner(new DesignRunner);
  runner->folder_ = MakeScratchFolder(error);
  if (runner->folder_.empty()) return nullptr;
  runner->recipeFile_ = (std::filesystem::path(runner->folder_) / "recipe.tqo").string();
  ScopedWorkingDirectory folder(runner->folder_);
  if (!folder.ok()) {
    error = folder.error();
    return nullptr;
  }
  runner->session_ = ModelerSession::Start(modulePath, error);
  // Returning here destroys runner, whose destructor removes the scratch folder already made.
  if (!runner->session_) return nullptr;
  return runner;
}

DesignRunner::~DesignRunner() {
  // The session must end before the folder is removed; left to member destruction it would end
  // afterwards. It is null when Start failed early.
  if (session_) {
    ScopedWorkingDirectory folder(folder_);
    session_.reset();  // shutdown writes default.tqo there
  }
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

DesignResult DesignRunner::run(const DesignRecipe& recipe) {
  DesignResult result;
  // All steps use the rounded values, so a Twist of 0.12345678 is run as 0.123457 and the page
  // shows what a saved recipe would give.
  result.stored = AsStored(recipe);
  runLoader(result.stored, result);
  const bool tubes = WantsTubes(result.stored);
  if (tubes) runTubeCommand(result.stored, result);
  addCorrections(result.stored, tubes, result);
  return result;
}

void DesignRunner::runLoader(const DesignRecipe& stored, DesignResult& result) {
  // A scratch file read back at once: no need to wait for the disk.
  std::string why;
  if (!tq::ReplaceFile(recipeFile_, tq::WriteBoltFile(stored.bolt), tq::FileMode::Text, why,
                       tq::Flush::NotNow)) {
    result.messages.push_back("the recipe could not be written to " + recipeFile_ + ": " + why);
    return;
  }
  ModelerHost host;
  ObjectImport import(recipeFile_);
  std::string error;
  // Two levels of failure: false means the call itself failed, while the loader's own verdict on
  // the file is in import.result(). Either way built stays false and the counts and lines stay
  // empty.
  if (!session_->runLoader(host, import, error)) {
    result.messages.push_back(error);
    return;
  }
  switch (import.result()) {
    case LWOBJIM_OK:
      result.built = true;
      break;
    case LWOBJIM_BADFILE:
      result.messages.push_back(
          "The object loader refused the bolt: it would have more than 65535 points, or "
          "points that are not finite.");
      return;
    case ObjectImport::kNoResult:
      result.messages.push_back("The object loader could not open the recipe.");
      return;
    default:
      result.messages.push_back("The object loader did not take the recipe (result " +
                                std::to_string(import.result()) + ").");
      return;
  }
  result.nodes = import.mesh().points.size();
  result.polygons = import.mesh().polygons.size();
  // The import's mesh holds nothing but the loader's points, so numbering starts at 0.
  CollectGeometry(import.mesh(), 0, result.lines);
}

void DesignRunner::runTubeCommand(const DesignRecipe& stored, DesignResult& result) {
  ModelerHost host;
  host.messages().setOutput(nullptr);
  const tq::PointList& points = stored.bolt.controlPoints;
  for (int i = 0; i < points.count(); ++i) {
    const tq::Vector3& p = points.get(i);
    MeshPoint m;
    m.position[0] = p.x;
    m.position[1] = p.y;
    m.position[2] = p.z;
    // The command works on selected points; with none it stops at its message, which
    // addCorrections relies on.
    m.selected = true;
    host.mesh().points.push_back(m);
  }
  host.panels().setAnswers(CommandAnswers(stored));
  std::string error;
  if (!session_->runCommand(host, error)) {
    result.messages.push_back(error);
    return;
  }
  // An answer the panel did not take is reported but does not end the step: whatever the command
  // built is still collected.
  if (!host.panels().answerError().empty())
    result.messages.push_back("the panel did not take the recipe: " + host.panels().answerError());
  for (const InfoMessage& m : host.messages().messages())
    result.messages.push_back(m.line2.empty() ? m.line1 : m.line1 + " " + m.line2);
  result.tubeRun = true;
  // The control points come first in the mesh, so what the command appended starts at this index.
  // With 3 control points and 27 points afterwards, tubePoints is 24 and vertex 3 becomes vertex 0
  // of result.tube.
  const std::size_t first = std::size_t(points.count());
  result.tubePoints = host.mesh().points.size() - first;
  result.tubePolygons = host.mesh().polygons.size();
  CollectGeometry(host.mesh(), first, result.tube);
}

void DesignRunner::addCorrections(const DesignRecipe& stored, bool tubes, DesignResult& result) {
  // The command corrects its settings after its panel; with no points selected it stops at
  // its two-point message, and its next panel shows the corrected values.
  ModelerHost host;
  host.messages().setOutput(nullptr);
  host.panels().setAnswers(CommandAnswers(stored));
  std::string error;
  // Failures here return without a message, as only the notes are lost.
  if (!session_->runCommand(host, error)) return;
  PanelAnswers cancel;
  cancel.cancel = true;
  host.panels().setAnswers(cancel);
  // Both calls must have posted a panel: the first shows the values as answered, and only the
  // second, last in the list, shows them corrected.
  if (!session_->runCommand(host, error) || host.panels().panels().size() < 2) return;
  const Panel& shown = host.panels().panels().back();
  const std::string how = tubes ? "the bolt command takes " : "the bolt command would take ";
  const std::string loader = tubes ? "" : "; the object loader uses the value as given";
  // The comparison is exact, so the value must reach the panel unrounded; a shorter format in Real
  // could raise a note where nothing was corrected.
  if (const PanelControl* c = FindControl(shown, "Twist (0.0-1.0)"))
    if (c->realValue != stored.bolt.Twist)
      result.notes.emplace_back("Twist", how + tq::FormatGeneral6(c->realValue) + loader);
  // If 12 branches come back as 8, the note reads "the bolt command takes 8" with tubes, and
  // otherwise "the bolt command would take 8; the object loader uses the value as given".
  if (const PanelControl* c = FindControl(shown, "Branches"))
    if (c->intValue != stored.bolt.Branches)
      result.notes.emplace_back("Branches", how + std::to_string(c->intValue) + loader);
}

}  // namespace tqhost
