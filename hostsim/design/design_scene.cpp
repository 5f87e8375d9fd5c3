/*
 * Turns the object files a render left in a folder into coloured line geometry, frame by frame.
 * The scene is read first, because its objects with a handler decide which file stems to look for
 * and where each file's points are placed. Files are then grouped in a map sorted by frame, so
 * frames come out in ascending order, and one running point count ends the loading at the limit.
 * An unreadable object file costs only its own part of a frame and leaves a note; an unreadable
 * scene, or one without a frame, fails the load.
 */
#include "design_scene.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "file_io.h"
#include "frame_file_listing.h"
#include "item_placement.h"
#include "lwob_file.h"
#include "matrix4x3.h"
#include "object_name_checks.h"
#include "scene_parser.h"
#include "scene_render.h"
#include "surface_color.h"
#include "working_directory.h"

namespace tqhost {
namespace {

constexpr std::size_t kMaxNotes = 20;

// The twentieth note is followed at once by the closing line, so the list stops at 21 entries;
// from then on neither condition holds and further notes are dropped.
void Note(RenderedScene& scene, const std::string& text) {
  if (scene.notes.size() < kMaxNotes) scene.notes.push_back(text);
  if (scene.notes.size() == kMaxNotes) scene.notes.push_back("... and more like these");
}

// "#rrggbb" as three values from 0 to 1.
void AppendColor(const std::string& hex, std::vector<float>& out) {
  // "#ff8000" loses its "#" and becomes 0xff8000; the shifts give 255, 128 and 0, stored as 1.0,
  // about 0.502 and 0.0.
  const unsigned long rgb = std::stoul(hex.substr(1), nullptr, 16);
  for (int shift : {16, 8, 0}) out.push_back(float((rgb >> shift) & 0xFF) / 255.0f);
}

// A point shared by polygons of several surfaces takes the colour of the last one.
std::vector<float> PointColors(const LwobObject& object) {
  std::vector<std::string> surfaces;
  for (std::size_t i = 0; i < object.surfaceNames.size(); ++i) {
    const std::string c =
        i < object.surfaceChunks.size() ? SurfaceColor(object.surfaceChunks[i]) : "";
    surfaces.push_back(c.empty() ? kDefaultBoltColor : c);
  }
  std::vector<std::string> ofPoint(object.pointCount(), kDefaultBoltColor);
  for (const LwobPolygon& polygon : object.polygons) {
    // Surface numbers start at 1. A 0 wraps to a huge index here, so the single size test below
    // rejects it along with numbers that are too high.
    const std::size_t s = std::size_t(polygon.surface - 1);
    for (std::uint32_t k = 0; k < polygon.count; ++k)
      if (s < surfaces.size()) ofPoint[object.vertices[polygon.first + k]] = surfaces[s];
  }
  std::vector<float> colors;
  for (const std::string& c : ofPoint) AppendColor(c, colors);
  return colors;
}

void AddPlaced(const LwobObject& object, const tq::Matrix4x3& placement,
               SceneFrameGeometry& frame) {
  DesignGeometry& out = frame.lines;
  const std::vector<float> colors = PointColors(object);
  frame.colors.insert(frame.colors.end(), colors.begin(), colors.end());
  frame.polygons += object.polygons.size();
  // Taken before this object's points are appended: with 12 floats already in the frame, first is
  // 4, and the object's point 0 becomes point 4 of the frame.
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
    // A triangle 5, 6, 7 gets 7-5 as its closing segment; closing a two-point polygon would draw
    // its only segment twice.
    if (polygon.count > 2)
      out.segments.insert(out.segments.end(), {first + v[polygon.count - 1], first + v[0]});
  }
}

}  // namespace

bool LoadRenderedScene(const std::string& scenePath, const std::string& outFolder,
                       RenderedScene& rendered, std::string& error) {
  Scene scene;
  if (LoadSceneFile(scenePath, scene, error) != SceneLoad::Loaded) return false;
  // A scene render refuses is not shown as if its frames were its own.
  RunFiles runFiles;
  runFiles.workFolder = AbsolutePath(".");
  runFiles.files = {AbsolutePath(scenePath)};
  if (const HostWarnings refused = CheckObjectFileNames(scene, scenePath, runFiles);
      !refused.empty()) {
    error = FormatRefusal(refused.front()) + " (render refuses the scene)";
    return false;
  }
  // Reset only after the scene has passed, so a failure before this leaves the caller's value as
  // it was.
  rendered = RenderedScene{};
  rendered.name = std::filesystem::path(scenePath).filename().string();
  rendered.framesPerSecond = scene.framesPerSecond;

  // A listed file's stem number is used below as an index into carriers, so this list must keep
  // the order in which it is handed to OutputStems.
  std::vector<LWItemID> carriers;
  for (const SceneItem& item : scene.items(LW_ITEM_OBJECT))
    if (item.hasHandler) carriers.push_back(item.id);
  const std::vector<std::string> stems = OutputStems(scene, carriers);

  // The files of each frame, found by name: a render names frames with as many digits as its
  // range needs, and may have rendered frames beyond the scene's own range.
  std::map<std::int32_t, std::vector<std::pair<std::size_t, std::string>>> files;
  std::error_code failed;
  if (!std::filesystem::is_directory(outFolder, failed)) {
    error = "no render of " + scenePath + " in " + outFolder + ": run 'thunderquill render " +
            scenePath + " --out " + outFolder + "' first";
    return false;
  }
  for (FrameFile& file : ListFrameFiles(outFolder, stems, ".lwo", failed))
    files[file.frame].emplace_back(file.stem, std::move(file.path));
  if (failed) {
    error = "cannot list " + outFolder + ": " + failed.message();
    return false;
  }

  std::size_t points = 0;
  for (auto& [frame, frameFiles] : files) {
    // The break in the file loop leaves only that loop; raising points to the limit there is what
    // makes this test end the frames too.
    if (points >= kMaxScenePoints) break;
    std::sort(frameFiles.begin(), frameFiles.end());
    SceneFrameGeometry geometry;
    geometry.frame = frame;
    for (const auto& [carrier, file] : frameFiles) {
      std::string bytes, why;
      LwobObject object;
      if (!tq::ReadWholeFile(file, bytes, kMaxObjectFileBytes, why) ||
          !ReadLwob(bytes, object, why)) {
        Note(rendered,
             file + ": " + why + "; frame " + std::to_string(frame) + " is shown without it");
        continue;
      }
      // Tested before the object is added, so the kept points never exceed the limit.
      if (points + object.pointCount() > kMaxScenePoints) {
        Note(rendered, "frames from " + std::to_string(frame) + " on are left out: the frames " +
                           "before hold " + std::to_string(points) + " points");
        points = kMaxScenePoints;
        break;
      }
      AddPlaced(object, ItemPlacement(*scene.find(carriers[carrier]), frame), geometry);
      points += object.pointCount();
    }
    if (geometry.lines.positions.empty()) continue;
    for (const SceneItem& item : scene.items(LW_ITEM_OBJECT)) {
      const tq::Matrix4x3 at = ItemPlacement(item, frame);
      geometry.items.push_back(
          {item.name, {float(at.m[3][0]), float(at.m[3][1]), float(at.m[3][2])}});
    }
    rendered.frames.push_back(std::move(geometry));
  }
  if (rendered.frames.empty()) {
    error = "no frame of " + scenePath + " was rendered into " + outFolder +
            " (run 'thunderquill render " + scenePath + " --out " + outFolder + "' first)";
    return false;
  }
  return true;
}

}  // namespace tqhost
