// BoltParameters: the record that describes one bolt. It serves as the module defaults
// (BoltDefaults, persisted in "default.tqo"), as the parameter part of every Layout target,
// and as the copy a caller hands to GenerateBolt. Copying copies every field and assigns
// the point list.
#pragma once

#include <cstdint>
#include <string>

#include "point_list.h"

namespace tq {

struct BoltParameters {
  std::string label;        // carried along by copies; nothing reads it
  PointList controlPoints;  // the points the bolt passes through, in order
  double SegLen = 1.0;      // length limit, or the subdivision depth when SegmentLimit is 1
  double Twist = 0.3;       // sideways displacement of a midpoint, fraction of the half-length
  std::int32_t Branches = 0;
  std::int32_t SegmentLimit = 0;  // 0 by length, otherwise by level
  std::int32_t MakeCurve = 0;     // non-zero: each chain is emitted as one curve
  std::int32_t BoltSeed = 0;      // shown as "Shape Seed"
  std::int32_t BranchSeed = 0;
};

using BoltDefaults = BoltParameters;

}  // namespace tq
