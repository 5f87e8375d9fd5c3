// PreviewDrawing: what a preview picture shows, in world coordinates: line segments with a
// colour and labelled item markers. Projected through a PreviewView and written as SVG.
#pragma once

#include <string>
#include <vector>

#include "core/vector3.h"

namespace tqhost {

struct PreviewSegment {
  tq::Vector3 a, b;
  std::string color;  // "#rrggbb"
};

struct PreviewMarker {
  tq::Vector3 position;
  std::string label;
};

struct PreviewDrawing {
  std::vector<PreviewSegment> segments;
  std::vector<PreviewMarker> markers;
};

// Lines drawn in a surface's own colour when it has none.
inline constexpr const char* kDefaultBoltColor = "#9ec5ff";

}  // namespace tqhost
