#include "bolt_census.h"

#include <vector>

namespace tqhost {

namespace {

// next(count, firstPoint) gives the polygons in turn; atOrigin(point) tells a point at the
// origin. Each chain that starts at such a point (other than point 0) is one bolt.
template <class NextPolygon, class AtOrigin>
void ChainsFromOrigin(BoltCensus& census, NextPolygon next, AtOrigin atOrigin) {
  std::vector<bool> counted(census.points, false);
  std::size_t count = 0, first = 0;
  for (std::size_t i = 0; next(count, first); ++i) {
    // The origin test first: few points pass it.
    if (count == 0 || first == 0 || first >= census.points || !atOrigin(first)) continue;
    census.originPolygons.push_back(i);
    if (!counted[first]) {
      counted[first] = true;
      ++census.bolts;
    }
  }
}

}  // namespace

BoltCensus CountBolts(const LwobObject& object) {
  BoltCensus census;
  census.points = object.pointCount();
  census.polygons = object.polygons.size();
  std::size_t i = 0;
  ChainsFromOrigin(
      census,
      [&](std::size_t& count, std::size_t& first) {
        if (i == object.polygons.size()) return false;
        const std::span<const std::uint16_t> points = object.polygonPoints(i++);
        count = points.size();
        first = points.empty() ? 0 : points.front();
        return true;
      },
      [&](std::size_t v) {
        const float* p = &object.points[3 * v];
        return p[0] == 0.0f && p[1] == 0.0f && p[2] == 0.0f;
      });
  return census;
}

BoltCensus CountBolts(const LwobChunks& chunks) {
  BoltCensus census;
  census.points = chunks.pointCount();
  census.polygons = chunks.polygonCount;
  std::size_t i = 0;
  ChainsFromOrigin(
      census,
      [&](std::size_t& count, std::size_t& first) {
        if (i == chunks.polygonCount) return false;
        const LwobPolygonRecord polygon = chunks.polygon(i++);
        count = polygon.count;
        first = polygon.count > 0 ? polygon.point(0) : 0;
        return true;
      },
      [&](std::size_t v) { return LwobPointAtOrigin(chunks.points, v); });
  return census;
}

}  // namespace tqhost
