#include "bolt_census.h"

#include <vector>

namespace tqhost {

namespace {

// next(count, firstPoint) gives the polygons in turn; atOrigin(point) tells a point at the
// origin. Each chain that starts at such a point (other than point 0) is one bolt.
template <class NextPolygon, class AtOrigin>
std::size_t ChainsFromOrigin(std::size_t points, NextPolygon next, AtOrigin atOrigin) {
  std::vector<bool> counted(points, false);
  std::size_t bolts = 0, count = 0, first = 0;
  while (next(count, first)) {
    if (count == 0 || first == 0 || first >= points || counted[first]) continue;
    if (atOrigin(first)) {
      counted[first] = true;
      ++bolts;
    }
  }
  return bolts;
}

}  // namespace

BoltCensus CountBolts(const LwobObject& object) {
  BoltCensus census;
  census.points = object.pointCount();
  census.polygons = object.polygons.size();
  std::size_t i = 0;
  census.bolts = ChainsFromOrigin(
      census.points,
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
  LwobPolygonWalk walk(chunks.polygons);
  census.bolts = ChainsFromOrigin(
      census.points,
      [&](std::size_t& count, std::size_t& first) { return walk.next(count, first); },
      [&](std::size_t v) { return LwobPointAtOrigin(chunks.points, v); });
  return census;
}

}  // namespace tqhost
