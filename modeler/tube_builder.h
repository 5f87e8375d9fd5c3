// BuildTube: sweeps a closed tube along one chain of points into an open mesh edit. A ring
// of `sides` points is placed around the first point, carried from point to point and turned
// at every bend so that it lies in the plane that halves the bend; its radius runs linearly
// from the start radius at the first point to the end radius at the last. Consecutive rings
// are joined by quads; with 3 or more sides the ends are closed by caps (the first ring in
// reverse order, the last in ring order). Two sides make a flat ribbon without caps. A zero
// start radius makes the tube start as a cone from the first point.
//
// Sound limits:
//  - a radius is used by its magnitude (-r is the ring of radius r); a radius that is not a
//    finite number counts as 0; both radii 0, or fewer than 2 sides: nothing is added;
//  - nothing is added when the first two points coincide;
//  - later points that repeat the previous one (or whose segment has no finite length) are
//    skipped, so every ring lies on a point of the chain and the last one on its end;
//  - bends of 180 degrees turn about an axis at right angles to the chain.
// Returns the tube's point count, sides x rings. When that exceeds pointBudget, or a ring
// would hold more points than a PointList can (PointList::kCapacity), nothing at all is
// added and the count it would have needed is returned, so the caller's point-limit check
// refuses the run. So does a tube whose ring points would not all fit the host's 32-bit
// floats (a radius or chain too far out): nothing is added and kTubeBeyondFloats, more than
// any budget, is returned. The cost is one pass over the chain before anything is added.
#pragma once

#include <cstdint>

#include "lw_modeler.h"
#include "point_limit.h"
#include "point_list.h"

namespace tq {

inline constexpr std::int64_t kTubeBeyondFloats = std::int64_t(1) << 40;

// The radius the tube uses for a setting: its magnitude, or 0 when it is not finite.
double TubeRadius(double setting);

std::int64_t BuildTube(MeshEditOp& mesh, const PointList& chain, std::int32_t sides,
                       double startRadius, double endRadius,
                       std::int64_t pointBudget = kMaxKeptPoints);

}  // namespace tq
