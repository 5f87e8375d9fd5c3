// The most points one bolt command may add: a run that reaches kPointLimit new points is
// discarded, because the host numbers an object's points in 16 bits.
#pragma once

#include <cstdint>

namespace tq {

inline constexpr std::int32_t kPointLimit = 65535;
// The most points a run can add and still keep.
inline constexpr std::int64_t kMaxKeptPoints = kPointLimit - 1;

}  // namespace tq
