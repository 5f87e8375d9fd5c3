// The Layout module's per-frame evaluation, reached as Layout reaches it: startup, the handler
// activation with the replacement host's services (layout_host.h) over a scene read from the
// input, one instance per carrying object made and loaded through the handler record, then
// evaluate for every carrier on each of the first few frames of the scene's range (after the
// first, the last item without the handler is deleted from the scene, as a user may), and
// shutdown. A file is named exactly when the strike mode is one the module knows, and then
// written unless the name is a folder's. Every object file the module writes must read back with
// the host's LWOB reader, whole (FORM length and file size agree), with finite points, point 0 at
// the source's origin, two-point line polygons on points of the file wearing one of its surfaces,
// and one SURF chunk per surface name.
//
// Input: scene text (docs/scene-format.md); what follows its first zero byte, if any, is the
// surface file "s.srf" that a target may name. Names of object and surface files that lead out
// of the run's own folder are replaced (the object file by "tquill.lwo", the surface by none).
//
// A struck target may cost a bolt of the generator's largest size (65535 nodes), some 0.1 s
// under the sanitizers, so an input is held to a few of them: targets past the first
// kMaxTargets of the scene are taken off their instances, and fewer frames are evaluated the
// more targets there are (kTargetEvaluations over all evaluations).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "block_states.h"
#include "bolt_instance.h"
#include "check.h"
#include "file_io.h"
#include "handler_activation.h"
#include "layout_host.h"
#include "layout_module.h"
#include "lwob_file.h"
#include "module_state.h"
#include "scene_parser.h"
#include "scratch_folder.h"

namespace {

constexpr std::size_t kFrames = 4;  // most frames evaluated, from the first of the range
constexpr std::size_t kMaxTargets = 2;
constexpr std::size_t kTargetEvaluations = 4;

// The instance of one carrying object and the file of its previous evaluation.
struct Carrier {
  LWItemID object = LW_NULL_ITEM;
  LWInstance instance = nullptr;
  std::string lastFile;
  std::int32_t lastFrame = 0;
};

// Keeps the module inside the run's folder: names that are not plain are replaced. Takes off
// the targets past the first `room`; gives how many the instance keeps.
std::size_t KeepWithinBounds(LWInstance instance, std::size_t room) {
  auto& bolt = *static_cast<tq::BoltInstance*>(instance);
  if (bolt.targets.size() > room) bolt.targets.resize(room);
  if (!tqfuzz::IsPlainName(bolt.Name))
    std::snprintf(bolt.Name, sizeof bolt.Name, "%s", tq::kDefaultObjectName);
  for (const tq::TargetPtr& t : bolt.targets)
    if (!tqfuzz::IsPlainName(t->Surface)) t->Surface[0] = '\0';
  return bolt.targets.size();
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  return std::uint32_t(std::uint8_t(bytes[at])) << 24 |
         std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 |
         std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// The object file the module wrote for one evaluation.
void CheckObjectFile(const std::string& name) {
  std::string bytes;
  TQFUZZ_CHECK(tq::ReadWholeFile(name, bytes, tqhost::kMaxObjectFileBytes));
  TQFUZZ_CHECK(bytes.size() >= 12 && bytes.compare(0, 4, "FORM") == 0);
  TQFUZZ_CHECK(BigEndian32(bytes, 4) == bytes.size() - 8);
  tqhost::LwobObject object;
  std::string error;
  TQFUZZ_CHECK(tqhost::ReadLwob(bytes, object, error));
  TQFUZZ_CHECK(object.points.size() % 3 == 0 && object.pointCount() >= 1);
  TQFUZZ_CHECK(object.points[0] == 0.0f && object.points[1] == 0.0f && object.points[2] == 0.0f);
  for (const float v : object.points) TQFUZZ_CHECK(std::isfinite(v));
  TQFUZZ_CHECK(object.surfaceChunks.size() == object.surfaceNames.size());
  if (object.polygons.empty()) TQFUZZ_CHECK(object.surfaceNames.empty());
  // With no surface loaded yet the bolts wear surface 1 of an empty SRFS.
  const std::size_t surfaces = object.surfaceNames.empty() ? 1 : object.surfaceNames.size();
  for (std::size_t i = 0; i < object.polygons.size(); ++i) {
    const auto points = object.polygonPoints(i);
    TQFUZZ_CHECK(points.size() == 2 && object.polygons[i].count == 2);
    for (const std::uint16_t p : points) TQFUZZ_CHECK(p < object.pointCount());
    const std::int32_t surface = object.polygons[i].surface;
    TQFUZZ_CHECK(surface >= 1 && std::size_t(surface) <= surfaces);
  }
}

// The item the user deletes after the first frame: the last one, in the scene's order of
// kinds, that carries no handler; none when every item does.
LWItemID ItemToDelete(const tqhost::Scene& scene) {
  for (int kind = tqhost::kItemKinds - 1; kind >= 0; --kind) {
    const std::vector<tqhost::SceneItem>& items = scene.items(kind);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (!it->hasHandler) return it->id;
  }
  return LW_NULL_ITEM;
}

// Evaluates the carrier at the frame as the host does; the file named, if any, is checked.
void Evaluate(const LWObjReplacementHandler& handler, tqhost::Scene& scene, Carrier& c,
              std::int32_t frame, bool first) {
  const auto& bolt = *static_cast<const tq::BoltInstance*>(c.instance);
  const std::string name = bolt.Name;
  std::remove(name.c_str());  // so that a file found afterwards is this evaluation's
  LWObjReplacementAccess access{};
  access.objectID = c.object;
  access.curFrame = first ? frame : c.lastFrame;
  access.newFrame = frame;
  access.curTime = double(access.curFrame) / scene.framesPerSecond;
  access.newTime = double(frame) / scene.framesPerSecond;
  access.curFilename = first || c.lastFile.empty() ? nullptr : c.lastFile.c_str();
  handler.evaluate(c.instance, &access);
  c.lastFrame = frame;
  if (!access.newFilename) {
    TQFUZZ_CHECK(bolt.StrikeMode < 0 || bolt.StrikeMode > 2);
    return;
  }
  TQFUZZ_CHECK(access.newFilename == bolt.Name);
  c.lastFile = access.newFilename;
  // A named file was written, unless the name is none or a folder's.
  if (name.empty() || name == "." || name == "..") return;
  std::error_code ignored;
  TQFUZZ_CHECK(std::filesystem::is_regular_file(name, ignored));
  CheckObjectFile(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  tqhost::Scene scene;
  std::string error;
  if (!tqhost::ParseScene(input.substr(0, split), "fuzz.scene", scene, error)) return 0;

  const tqfuzz::ScratchInput folder;
  if (split != std::string_view::npos) {
    const std::string_view surface = input.substr(split + 1);
    std::FILE* file = std::fopen("s.srf", "wb");
    TQFUZZ_CHECK(file != nullptr);
    TQFUZZ_CHECK(std::fwrite(surface.data(), 1, surface.size(), file) == surface.size());
    std::fclose(file);
  }

  tq::TheLayoutModule() = tq::LayoutModule();  // as when the library is loaded afresh
  tqhost::LayoutHost host(scene);
  const tqhost::ActiveHost active(host);
  void* state = TqModuleStartup();
  TQFUZZ_CHECK(state != nullptr);
  LWObjReplacementHandler handler{};
  TQFUZZ_CHECK(TqLayoutHandlerActivate(4, tqhost::LayoutHost::Global(), &handler, state) == 0);

  std::vector<Carrier> carriers;
  std::size_t targets = 0;
  for (const tqhost::SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
    if (!item.hasHandler) continue;
    Carrier c;
    c.object = item.id;
    c.instance = handler.create(&host, item.id);
    TQFUZZ_CHECK(c.instance != nullptr);
    const tqhost::BlockReader reader(item.handlerBlock);
    TQFUZZ_CHECK(handler.load(c.instance, reader.state()) == 0);
    targets += KeepWithinBounds(c.instance, kMaxTargets - targets);
    carriers.push_back(std::move(c));
  }

  const std::size_t frames =
      std::min(kFrames, kTargetEvaluations / std::max<std::size_t>(targets, 1));
  std::int64_t frame = scene.firstFrame;
  for (std::size_t n = 0; n < frames && frame <= scene.lastFrame; ++n, frame += scene.frameStep) {
    // An item deleted from the scene: the next evaluation sees a new item count.
    if (n == 1) scene.remove(ItemToDelete(scene));
    for (Carrier& c : carriers) Evaluate(handler, scene, c, std::int32_t(frame), n == 0);
  }

  for (const Carrier& c : carriers) handler.destroy(c.instance);
  TqModuleShutdown(state);
  return 0;
}
