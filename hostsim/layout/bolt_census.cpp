/*
 * Counts as bolts the distinct points, other than point 0, that lie exactly at the origin and come
 * first in some polygon.
 */
#include "bolt_census.h"

#include <vector>

namespace tqhost {

BoltCensus CountBolts(const LwobObject& object) {
  BoltCensus census;
  census.points = object.pointCount();
  census.polygons = object.polygons.size();
  std::vector<bool> counted(census.points, false);
  for (std::size_t i = 0; i < object.polygons.size(); ++i) {
    const std::span<const std::uint16_t> points = object.polygonPoints(i);
    if (points.empty()) continue;
    const std::size_t v = points.front();
    // The bounds test must precede counted[v], and marking points keeps polygons sharing a start
    // from counting twice.
    if (v == 0 || v >= census.points || counted[v]) continue;
    const float* p = &object.points[3 * v];
    if (p[0] == 0.0f && p[1] == 0.0f && p[2] == 0.0f) {
      counted[v] = true;
      ++census.bolts;
    }
  }
  return census;
}

}  // namespace tqhost
