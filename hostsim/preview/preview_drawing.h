// PreviewDrawing: what a preview picture shows, in world coordinates: line segments with a
// colour and labelled item markers. Projected through a PreviewView and written as SVG.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vector3.h"

namespace tqhost {

struct PreviewSegment {
  tq::Vector3 a, b;
  std::string color;  // "#rrggbb"
};

struct PreviewMarker {
  tq::Vector3 position;
  std::string label;
};

// The most segments one picture draws. A frame's objects hold up to 65535 points each, so a
// bolt's segments stay far below it; an object of huge polygons (65535 points each, millions
// of edges) would otherwise cost hundreds of MB of memory and of SVG. The caption says how
// many were left out.
inline constexpr std::size_t kMaxPreviewSegments = 250000;

struct PreviewDrawing {
  std::vector<PreviewSegment> segments;  // at most kMaxPreviewSegments
  std::vector<PreviewMarker> markers;
  std::size_t omitted = 0;  // segments beyond kMaxPreviewSegments, not drawn
};

}  // namespace tqhost
