// PreviewView: the projection of a preview picture and the frame it is fitted to.
// front looks along +Z (x right, y up), top looks down -Y (x right, z up), side looks
// along -X (z right, y up), persp is a perspective view from the front, right and above.
// The fit is computed once over every drawing of a sequence so that frames line up.
#pragma once

#include <optional>
#include <string>

#include "preview_drawing.h"

namespace tqhost {

enum class ViewKind { Front, Top, Side, Persp };

std::optional<ViewKind> ParseViewKind(const std::string& name);

struct Point2 {
  double x, y;
};

class PreviewView {
 public:
  // A view whose perspective camera (for persp) looks at the centre of the given bounds.
  PreviewView(ViewKind kind, const tq::Vector3& worldMin, const tq::Vector3& worldMax);

  // Screen coordinates before fitting; y grows upward. False when the point is behind the
  // perspective camera or not finite.
  bool project(const tq::Vector3& p, Point2& out) const;

 private:
  ViewKind kind_;
  tq::Vector3 eye_{}, right_{}, up_{}, forward_{};
};

// Screen rectangle that the picture shows, grown to take every projected point of a drawing.
struct PreviewFit {
  bool empty = true;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;

  void include(const Point2& p);
  void include(const PreviewView& view, const PreviewDrawing& drawing);
};

// World bounds of a drawing (for the perspective camera); false when it holds nothing.
bool DrawingBounds(const PreviewDrawing& drawing, tq::Vector3& lo, tq::Vector3& hi);

}  // namespace tqhost
