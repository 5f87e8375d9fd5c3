#include "design_scene.h"

#include <filesystem>
#include <system_error>

#include "core/file_io.h"
#include "core/matrix4x3.h"
#include "lwob_file.h"
#include "render_preview.h"
#include "scene_parser.h"
#include "scene_render.h"

namespace tqhost {
namespace {

constexpr std::size_t kMaxNotes = 20;

void Note(RenderedScene& scene, const std::string& text) {
  if (scene.notes.size() < kMaxNotes) scene.notes.push_back(text);
  if (scene.notes.size() == kMaxNotes) scene.notes.push_back("... and more like these");
}

void AddPlaced(const LwobObject& object, const tq::Matrix4x3& placement, DesignGeometry& out) {
  const auto first = static_cast<std::uint32_t>(out.positions.size() / 3);
  for (std::size_t i = 0; i < object.pointCount(); ++i) {
    const tq::Vector3 p = tq::transformPoint(
        {object.points[3 * i], object.points[3 * i + 1], object.points[3 * i + 2]}, placement);
    out.positions.insert(out.positions.end(), {float(p.x), float(p.y), float(p.z)});
  }
  for (const LwobPolygon& polygon : object.polygons) {
    const std::uint16_t* v = object.vertices.data() + polygon.first;
    for (std::uint32_t k = 1; k < polygon.count; ++k)
      out.segments.insert(out.segments.end(), {first + v[k - 1], first + v[k]});
    if (polygon.count > 2)
      out.segments.insert(out.segments.end(), {first + v[polygon.count - 1], first + v[0]});
  }
}

}  // namespace

bool LoadRenderedScene(const std::string& scenePath, const std::string& outFolder,
                       RenderedScene& rendered, std::string& error) {
  Scene scene;
  if (LoadSceneFile(scenePath, scene, error) != SceneLoad::Loaded) return false;
  rendered = RenderedScene{};
  rendered.name = std::filesystem::path(scenePath).filename().string();
  rendered.framesPerSecond = scene.framesPerSecond;

  std::vector<LWItemID> carriers;
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT))
    if (item.hasHandler) carriers.push_back(item.id);
  const std::vector<std::string> stems = OutputStems(scene, carriers);

  std::size_t points = 0;
  const std::int32_t step = scene.frameStep < 1 ? 1 : scene.frameStep;
  bool full = false;
  for (std::int64_t f = scene.firstFrame; f <= scene.lastFrame && !full; f += step) {
    const auto frame = static_cast<std::int32_t>(f);
    SceneFrameGeometry geometry;
    geometry.frame = frame;
    bool any = false;
    for (std::size_t i = 0; i < carriers.size(); ++i) {
      const std::string file = outFolder + "/" + FrameFileName(stems[i], frame, ".lwo");
      std::error_code missing;
      if (!std::filesystem::exists(file, missing)) continue;
      std::string bytes, why;
      LwobObject object;
      if (!tq::ReadWholeFile(file, bytes, kMaxObjectFileBytes, why) ||
          !ReadLwob(bytes, object, why)) {
        Note(rendered,
             file + ": " + why + "; frame " + std::to_string(frame) + " is shown without it");
        continue;
      }
      if (points + object.pointCount() > kMaxScenePoints) {
        Note(rendered, "frames from " + std::to_string(frame) + " on are left out: the frames " +
                           "before hold " + std::to_string(points) + " points");
        full = true;
        break;
      }
      const SceneItem* item = scene.find(carriers[i]);
      const Pose pose = SampleMotion(item->keys, frame);
      const Axes axes = AxesOf(pose.heading, pose.pitch, pose.bank);
      tq::Matrix4x3 placement;
      placement.setRows(axes.right, axes.up, axes.forward, pose.position);
      AddPlaced(object, placement, geometry.lines);
      points += object.pointCount();
      any = true;
    }
    if (any) rendered.frames.push_back(std::move(geometry));
  }
  if (rendered.frames.empty()) {
    error = "no frame of " + scenePath + " was rendered into " + outFolder +
            " (run 'thunderquill render " + scenePath + " --out " + outFolder + "' first)";
    return false;
  }
  return true;
}

}  // namespace tqhost
