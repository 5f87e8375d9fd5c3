/*
 * Collects copies of the render's meshes frame by frame and turns them into one glTF file at the
 * end. add stores each copy with its frame and carrier index; write joins them with the scene's
 * items and the plan's frames, then passes the result through SceneToGltf to ReplaceFile. Both
 * look carriers up in the same scene and plan, so neither may change in between.
 */
#include "render_gltf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "file_io.h"
#include "frame_file_names.h"
#include "gltf_scene.h"
#include "item_placement.h"
#include "make_folders.h"
#include "text_encoding.h"

namespace tqhost {
namespace {

std::vector<std::int32_t> FramesOf(const FrameRange& range) {
  // A step below 1 counts as 1, or the loop would never advance. Frames 0 to 10 by 4 give 0, 4, 8:
  // the last frame is not added when the step misses it.
  const std::int64_t step = range.step < 1 ? 1 : range.step;
  std::vector<std::int32_t> frames;
  for (std::int64_t f = range.first; f <= range.last; f += step) frames.push_back(std::int32_t(f));
  return frames;
}

// The object the chunks hold, copied: they point into bytes that outlive no frame.
LwobObject ObjectOf(const LwobChunks& chunks) {
  LwobObject object;
  object.points.resize(3 * chunks.pointCount());
  for (std::size_t p = 0; p < chunks.pointCount(); ++p)
    LwobPointCoordinates(chunks.points, p, &object.points[3 * p]);
  object.vertices.reserve(chunks.vertexCount);
  object.polygons.reserve(chunks.polygonCount);
  for (std::size_t i = 0; i < chunks.polygonCount; ++i) {
    const LwobPolygonRecord r = chunks.polygon(i);
    // The size is read before this polygon's own points are appended, so it is the index where
    // they start: polygons of 3 and 4 points start at 0 and 3.
    object.polygons.push_back(
        {std::uint32_t(object.vertices.size()), std::uint32_t(r.count), r.surface});
    for (std::size_t k = 0; k < r.count; ++k) object.vertices.push_back(std::uint16_t(r.point(k)));
  }
  object.surfaceNames = chunks.surfaceNames;
  for (const std::string_view chunk : chunks.surfaceChunks)
    object.surfaceChunks.emplace_back(chunk);
  return object;
}

tq::Matrix4x3 FloatPlacement(const SceneItem& item, std::int32_t frame) {
  tq::Matrix4x3 m = ItemPlacement(item, frame);
  for (auto& row : m.m)
    for (double& v : row) v = double(float(v));
  return m;
}

}  // namespace

RenderGltf::RenderGltf(const Scene& scene, const RenderPlan& plan, std::string path)
    : scene_(scene), plan_(plan), path_(std::move(path)) {}

bool RenderGltf::CanTime(const FrameRange& range, std::string& error) {
  if (range.first >= 0) return true;
  error = "--gltf: frame " + std::to_string(range.first) +
          " cannot be timed in glTF, whose animations start at 0";
  return false;
}

void RenderGltf::add(std::int32_t frame, std::size_t carrier, const LwobChunks& chunks) {
  // An unknown carrier is dropped silently here, which is what lets write dereference find without
  // a test.
  if (carrier < plan_.carriers.size() && scene_.find(plan_.carriers[carrier]))
    frames_.push_back({frame, carrier, ObjectOf(chunks)});
}

bool RenderGltf::write(std::string& error) const {
  GltfScene gltf;
  gltf.name = std::filesystem::path(path_).stem().string();
  gltf.framesPerSecond = scene_.framesPerSecond;
  gltf.frames = FramesOf(plan_.range);
  const std::int32_t first = gltf.frames.front();
  // Items get one placement, that of the first frame.
  for (int kind = 0; kind < kItemKinds; ++kind)
    for (const SceneItem& item : scene_.items(kind))
      gltf.items.push_back({Utf8FromWindows1252(item.name), FloatPlacement(item, first)});
  // The bolts point into frames_ instead of copying the meshes, so frames_ must stay unchanged
  // until SceneToGltf returns.
  for (const Frame& f : frames_)
    gltf.bolts.push_back(
        {f.frame, FrameFileName(plan_.stems[f.carrier], f.frame, plan_.digits, ".lwo"), &f.object,
         FloatPlacement(*scene_.find(plan_.carriers[f.carrier]), f.frame)});
  std::string bytes, why;
  if (!SceneToGltf(gltf, *GltfFormOf(path_), bytes, error)) {
    // SceneToGltf has left its reason in error, which is read here before being overwritten.
    error = "cannot make " + path_ + ": " + error;
    return false;
  }
  if (!tq::ReplaceFile(path_, bytes, tq::FileMode::Binary, why)) {
    error = "cannot write " + path_ + ": " + why;
    return false;
  }
  return true;
}

}  // namespace tqhost
