/*
 * Turns the polygons of a read object or of checked chunks into coloured segments at the end of a
 * PreviewDrawing. The overloads of PolygonCount, PolygonAt and LocalPoint give both sources one
 * interface, so a single template, AppendDrawing, draws either, and a change to the drawing rules
 * reaches both.
 */
#include "preview_object.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace tqhost {

namespace {

// An object's polygon as the chunks give theirs (LwobPolygonRecord): its point numbers and
// its 1-based surface.
struct ObjectPolygon {
  std::size_t count = 0;
  const std::uint16_t* points = nullptr;
  std::int32_t surface = 1;
  std::size_t point(std::size_t k) const { return points[k]; }
};

std::size_t PolygonCount(const LwobObject& object) {
  return object.polygons.size();
}

std::size_t PolygonCount(const LwobChunks& chunks) {
  return chunks.polygonCount;
}

// The points stay where the span has them, so the result must not outlive the object.
ObjectPolygon PolygonAt(const LwobObject& object, std::size_t k) {
  const std::span<const std::uint16_t> points = object.polygonPoints(k);
  return {points.size(), points.data(), object.polygons[k].surface};
}

LwobPolygonRecord PolygonAt(const LwobChunks& chunks, std::size_t k) {
  return chunks.polygon(k);
}

tq::Vector3 LocalPoint(const LwobObject& object, std::size_t v) {
  return {object.points[3 * v], object.points[3 * v + 1], object.points[3 * v + 2]};
}

tq::Vector3 LocalPoint(const LwobChunks& chunks, std::size_t v) {
  float xyz[3];
  LwobPointCoordinates(chunks.points, v, xyz);
  return {xyz[0], xyz[1], xyz[2]};
}

template <class Object>
void AppendDrawing(const Object& object, const tq::Matrix4x3& placement, PreviewDrawing& drawing) {
  std::vector<std::string> colors;
  for (std::size_t i = 0; i < object.surfaceNames.size(); ++i) {
    std::string c = i < object.surfaceChunks.size() ? SurfaceColor(object.surfaceChunks[i]) : "";
    colors.push_back(c.empty() ? kDefaultBoltColor : c);
  }
  const std::size_t points = object.pointCount();
  auto point = [&](std::size_t v) { return tq::transformPoint(LocalPoint(object, v), placement); };
  for (std::size_t k = 0; k < PolygonCount(object); ++k) {
    const auto polygon = PolygonAt(object, k);
    const std::size_t n = polygon.count;
    if (n < 2) continue;
    // One point number out of range drops the whole polygon, and its edges do not count as
    // omitted.
    bool valid = true;
    for (std::size_t i = 0; i < n; ++i) valid = valid && polygon.point(i) < points;
    if (!valid) continue;
    // Surface 1 is colors[0]; surface 0 wraps to a huge index and so takes the default colour.
    const std::size_t s = std::size_t(polygon.surface - 1);
    const std::string& color = s < colors.size() ? colors[s] : std::string(kDefaultBoltColor);
    // A triangle gives 0-1, 1-2 and 2-0; with two points the closing edge would only repeat the
    // first.
    const std::size_t edges = n == 2 ? 1 : n;
    // The inner min keeps the unsigned subtraction from wrapping. With 249998 segments held, a
    // four-sided polygon finds room for 2: two edges are drawn and two are added to omitted.
    const std::size_t room =
        kMaxPreviewSegments - std::min(kMaxPreviewSegments, drawing.segments.size());
    const std::size_t drawn = std::min(edges, room);
    drawing.omitted += edges - drawn;
    for (std::size_t i = 0; i < drawn; ++i)
      drawing.segments.push_back(
          {point(polygon.point(i)), point(polygon.point((i + 1) % n)), color});
  }
}

}  // namespace

void AppendObjectDrawing(const LwobObject& object, const tq::Matrix4x3& placement,
                         PreviewDrawing& drawing) {
  AppendDrawing(object, placement, drawing);
}

void AppendObjectDrawing(const LwobChunks& chunks, const tq::Matrix4x3& placement,
                         PreviewDrawing& drawing) {
  AppendDrawing(chunks, placement, drawing);
}

}  // namespace tqhost
