#include "strike_selection.h"

#include <cmath>

#include "random_source.h"

namespace tq {

bool IsWithinStrikeRadius(double d2, double radius) {
  if (!(d2 > 0.0)) return false;
  if (std::isnan(radius)) return true;
  // Stored through memory so that x87 builds round the square to a double as the others
  // do: a radius whose square underflows is then no limit on every build.
  const volatile double r2 = radius * radius;
  return r2 == 0.0 || d2 < r2;
}

std::size_t OneTargetIndex(std::int32_t frame, LWItemID object, std::size_t count) {
  RandomSource source(std::int32_t(std::uint32_t(frame) + object));
  const double u = source.nextUnit(0);
  const auto index = std::size_t(u * double(count));
  return index < count ? index : count - 1;
}

}  // namespace tq
