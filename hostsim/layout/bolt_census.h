// What the host can tell of the bolts in an object file the Layout module gave it: every
// bolt's main chain starts at the source's origin, the object's first point, while branches
// start part-way along a chain. So the bolts are counted as the chains (polygons) that start
// at a point other than point 0 lying exactly at the origin. Points are all points of the file.
#pragma once

#include <cstddef>
#include <vector>

#include "lwob_file.h"

namespace tqhost {

struct BoltCensus {
  std::size_t bolts = 0;
  std::size_t points = 0;
  std::size_t polygons = 0;
  // Every polygon (by number, in file order) whose first point is a point other than 0 at the
  // origin: the start of a main chain, so the strike report follows chains from these alone.
  std::vector<std::size_t> originPolygons;
};

BoltCensus CountBolts(const LwobObject& object);
// The same, read straight from a checked file's chunks.
BoltCensus CountBolts(const LwobChunks& chunks);

}  // namespace tqhost
