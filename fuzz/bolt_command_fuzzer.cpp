// The Modeler module's bolt command, its own code in process behind the replacement Modeler
// host (modeler_host.h): startup, the "CommandSequence" activation with the host's request
// panel answered from the input, its Info Messages and a mesh edit on a mesh of points
// decoded from the input, then shutdown. After each run the panel was destroyed, Info
// Messages released as often as acquired, and every mesh edit ended by the module with no
// call refused. A run that added nothing (cancelled, refused with a message, fewer than two
// points) leaves the mesh as it was; one that added geometry keeps the mesh's points where
// they were, adds fewer than 65535 points, all finite, and polygons on the points it added.
//
// Input: panel answers, one "LABEL=VALUE" per line (a line "cancel" cancels the panel; a line
// "again" runs the command a second time, on what the first left, with the same answers), up
// to the first zero byte; then 13 bytes per point: x, y and z as little-endian 32-bit floats (as
// an object holds them; one that is not finite is taken as 0) and a byte whose bit 0 selects
// the point and bit 1 puts it next in the order a person picked points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "modeler_host.h"
#include "modeler_mesh.h"
#include "module_context.h"
#include "module_state.h"
#include "scratch_folder.h"
#include "server_activation.h"

namespace {

constexpr std::size_t kPointBytes = 13;
constexpr std::size_t kPointLimit = 65535;

// The module-wide settings of a freshly loaded module, for the activation below.
tq::ModuleContext* gContext = nullptr;

std::int32_t ActivateCommand(std::int32_t, LWGlobalFunc* global, void* local, void* serverData) {
  return tq::ActivateBoltCommand(*gContext, global, local, serverData);
}

// The panel's answers; a line "again" asks for a second run after the first.
tqhost::PanelAnswers Answers(std::string_view text, bool& again) {
  tqhost::PanelAnswers answers;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t equals = line.find('=');
    if (line == "cancel")
      answers.cancel = true;
    else if (line == "again")
      again = true;
    else if (equals != std::string_view::npos)
      answers.values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  return answers;
}

double Coordinate(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = bits << 8 | std::uint8_t(bytes[at + std::size_t(k)]);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return std::isfinite(f) ? f : 0.0;
}

void AddPoints(std::string_view bytes, tqhost::Mesh& mesh) {
  for (std::size_t at = 0; at + kPointBytes <= bytes.size(); at += kPointBytes) {
    tqhost::MeshPoint p;
    for (std::size_t k = 0; k < 3; ++k) p.position[k] = Coordinate(bytes, at + 4 * k);
    const auto flags = std::uint8_t(bytes[at + 12]);
    p.selected = (flags & 1) != 0;
    if (flags & 2) mesh.selectionOrder.push_back(std::uint32_t(mesh.points.size()));
    mesh.points.push_back(p);
  }
}

bool SamePoints(const std::vector<tqhost::MeshPoint>& a, const std::vector<tqhost::MeshPoint>& b,
                std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (std::memcmp(a[i].position, b[i].position, sizeof a[i].position) != 0) return false;
  return true;
}

// Runs the command once on the host's mesh and checks the run.
void RunAndCheck(tqhost::ModelerHost& host, void* state) {
  const tqhost::Mesh before = host.mesh();
  const std::size_t messagesBefore = host.messages().messages().size();
  const std::size_t editsBefore = host.edits().size();
  host.runCommand(&ActivateCommand, state);

  TQFUZZ_CHECK(host.lastActivationResult() == 0);
  TQFUZZ_CHECK(host.panels().undestroyedPanels() == 0);
  TQFUZZ_CHECK(host.messages().acquires() == host.messages().releases());
  TQFUZZ_CHECK(host.messages().unmatchedReleases() == 0);
  for (std::size_t e = editsBefore; e < host.edits().size(); ++e) {
    const tqhost::MeshEdit& edit = *host.edits()[e];
    TQFUZZ_CHECK(!edit.open() && !edit.abandoned() && edit.refusedCalls() == 0);
  }

  const tqhost::Mesh& after = host.mesh();
  const std::size_t first = before.points.size();
  TQFUZZ_CHECK(after.points.size() >= first && after.polygons.size() >= before.polygons.size());
  TQFUZZ_CHECK(SamePoints(after.points, before.points, first));
  const std::size_t added = after.points.size() - first;
  if (added == 0 || host.messages().messages().size() > messagesBefore ||
      host.edits().size() == editsBefore) {
    // Nothing was kept: the object is as it was.
    TQFUZZ_CHECK(added == 0 && after.polygons.size() == before.polygons.size());
    return;
  }
  TQFUZZ_CHECK(added < kPointLimit);
  for (std::size_t i = first; i < after.points.size(); ++i)
    for (const double v : after.points[i].position) TQFUZZ_CHECK(std::isfinite(v));
  for (std::size_t k = before.polygons.size(); k < after.polygons.size(); ++k) {
    const tqhost::MeshPolygon& polygon = after.polygons[k];
    TQFUZZ_CHECK(!polygon.vertices.empty());
    for (const std::uint32_t v : polygon.vertices)
      TQFUZZ_CHECK(v >= first && v < after.points.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');

  const tqfuzz::ScratchInput folder;
  tqhost::ModelerHost host;
  host.messages().setOutput(nullptr);
  bool again = false;
  host.panels().setAnswers(Answers(input.substr(0, split), again));
  if (split != std::string_view::npos) AddPoints(input.substr(split + 1), host.mesh());

  tq::ModuleContext context;
  gContext = &context;
  void* state = TqModuleStartup();
  TQFUZZ_CHECK(state != nullptr);
  RunAndCheck(host, state);
  if (again) RunAndCheck(host, state);
  TqModuleShutdown(state);
  gContext = nullptr;
  return 0;
}
