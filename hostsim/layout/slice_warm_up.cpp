/*
 * Counts and evaluates the frames before a slice, stepping in 64 bits so that a frame near the
 * 32-bit limit cannot overflow.
 */
#include "slice_warm_up.h"

#include <vector>

namespace tqhost {

std::size_t WarmUpFrames(std::int32_t from, std::int32_t step, std::int32_t until) {
  if (step < 1 || until <= from) return 0;
  // From 0 by 5 until 11 gives (11 - 1 - 0) / 5 + 1 = 3: frames 0, 5 and 10.
  return std::size_t((std::int64_t(until) - 1 - from) / step) + 1;
}

std::size_t WarmUp(LayoutSession& session, std::int32_t from, std::int32_t step,
                   std::int32_t until) {
  if (step < 1) return 0;
  const std::vector<LWItemID> objects = session.carriers();
  std::size_t frames = 0;
  for (std::int64_t frame = from; frame < until; frame += step, ++frames)
    for (LWItemID object : objects) (void)session.evaluate(object, std::int32_t(frame));
  return frames;
}

}  // namespace tqhost
