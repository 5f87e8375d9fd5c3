/*
 * Projects world points to flat screen coordinates and gathers the extents needed to frame them.
 * The order of use matters: world bounds come first because they place the perspective camera,
 * then the view is built, then the fit is grown from points projected through that view. Points
 * that cannot be projected or are not finite are left out at each stage, so they cannot distort
 * the framing.
 */
#include "preview_view.h"

#include <algorithm>
#include <cmath>

namespace tqhost {

using tq::Vector3;

std::optional<ViewKind> ParseViewKind(const std::string& name) {
  if (name == "front") return ViewKind::Front;
  if (name == "top") return ViewKind::Top;
  if (name == "side") return ViewKind::Side;
  if (name == "persp") return ViewKind::Persp;
  return std::nullopt;
}

PreviewView::PreviewView(ViewKind kind, const Vector3& lo, const Vector3& hi) : kind_(kind) {
  // The flat views need no camera, so the vectors stay zero and project does not read them.
  if (kind != ViewKind::Persp) return;
  const Vector3 centre = tq::scale(tq::add(lo, hi), 0.5);
  // Half the diagonal, but at least 1, so that the eye stays off the centre even when the bounds
  // are one point. Bounds of 2 by 4 by 4 have diagonal 6 and radius 3, which puts the eye 9 from
  // the centre.
  const double radius = std::max(0.5 * tq::lengthOf(tq::subtract(hi, lo)), 1.0);
  // From the front, to the right and above, looking at the centre.
  const Vector3 toEye = tq::normalize({0.6, 0.5, -1.0});
  eye_ = tq::add(centre, tq::scale(toEye, radius * 3.0));
  forward_ = tq::scale(toEye, -1.0);
  // Left-handed axes, y up: right = up x forward.
  right_ = tq::normalize(tq::cross({0.0, 1.0, 0.0}, forward_));
  up_ = tq::cross(forward_, right_);
}

bool PreviewView::project(const Vector3& p, Point2& out) const {
  switch (kind_) {
    case ViewKind::Front:
      out = {p.x, p.y};
      break;
    case ViewKind::Top:
      out = {p.x, p.z};
      break;
    case ViewKind::Side:
      out = {p.z, p.y};
      break;
    case ViewKind::Persp: {
      const Vector3 d = tq::subtract(p, eye_);
      const double depth = tq::dot(d, forward_);
      // Written as a negation so that a NaN depth is rejected as well.
      if (!(depth > 1e-9)) return false;
      out = {tq::dot(d, right_) / depth, tq::dot(d, up_) / depth};
      break;
    }
  }
  return std::isfinite(out.x) && std::isfinite(out.y);
}

void PreviewFit::include(const Point2& p) {
  // The first point replaces the zeros; otherwise the origin would be part of every fit.
  if (empty) {
    minX = maxX = p.x;
    minY = maxY = p.y;
    empty = false;
    return;
  }
  minX = std::min(minX, p.x);
  maxX = std::max(maxX, p.x);
  minY = std::min(minY, p.y);
  maxY = std::max(maxY, p.y);
}

void PreviewFit::include(const PreviewView& view, const PreviewDrawing& drawing) {
  Point2 q{};
  for (const PreviewSegment& s : drawing.segments) {
    if (view.project(s.a, q)) include(q);
    if (view.project(s.b, q)) include(q);
  }
  for (const PreviewMarker& m : drawing.markers)
    if (view.project(m.position, q)) include(q);
}

bool DrawingBounds(const PreviewDrawing& drawing, Vector3& lo, Vector3& hi) {
  bool any = false;
  auto grow = [&](const Vector3& p) {
    // A single infinite or NaN coordinate would spoil the camera position for the whole sequence.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    if (!any) {
      lo = hi = p;
      any = true;
      return;
    }
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  };
  for (const PreviewSegment& s : drawing.segments) {
    grow(s.a);
    grow(s.b);
  }
  for (const PreviewMarker& m : drawing.markers) grow(m.position);
  return any;
}

}  // namespace tqhost
