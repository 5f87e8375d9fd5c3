// The two decisions of the strike modes that do not depend on the host: the radius test
// and the One Target draw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lw_layout.h"

namespace tq {

// d2 is the squared distance to the target. A target at the source's own position (or at
// an undefined distance) is never struck; a squared radius of 0 is no limit; otherwise d2
// must be below the squared radius, so a target exactly at the radius is not struck. A
// negative radius counts by its magnitude, an infinite one strikes every finite distance,
// and a radius that is not a number is no usable limit, so it counts as none.
bool IsWithinStrikeRadius(double d2, double radius);

// The One Target choice among count (at least 1) candidates: the first unit draw of a
// source seeded with frame plus the object's identifier (wrapping at 32 bits), times count,
// truncated; a draw of exactly 1.0 picks the last candidate.
std::size_t OneTargetIndex(std::int32_t frame, LWItemID object, std::size_t count);

}  // namespace tq
