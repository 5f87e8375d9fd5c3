// EmitBolt: numbers a bolt's nodes and hands points, polygons and the surface to a sink.
// Each chain's points are consecutive and the points of branches follow their chain, depth
// first in node order. With makeCurve each chain becomes one curve polygon (flags 1),
// otherwise one two-point polygon per segment (flags 0). Each chain asks the sink for the
// surface again; only a name reported new gets its data passed. Of a surface block the sink
// gets at most 63 characters of the name and never more bytes than the block holds. Points
// and segments go out as runs (AddPointsEach, AddChainSegments), which stand for one call per
// point and per segment.
#pragma once

#include <cstddef>

#include "bolt.h"
#include "geometry_sink.h"

namespace tq {

inline constexpr std::size_t kMaxEmittedPoints = 65536;

// Point numbers travel as 16 bits, so a bolt of more than 65536 nodes cannot be numbered:
// it is not emitted at all (the sink sees nothing) and the result is false. The same holds
// for a bolt of more nodes than maxPoints (the room a sink has left; at most 65536 count)
// and for a bolt with a coordinate that a 32-bit float cannot hold.
bool EmitBolt(const SurfaceBlock* surface, bool makeCurve, GeometrySink& sink, Bolt& bolt,
              std::size_t maxPoints = kMaxEmittedPoints);

}  // namespace tq
