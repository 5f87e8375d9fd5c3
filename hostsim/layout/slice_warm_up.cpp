#include "slice_warm_up.h"

namespace tqhost {

std::size_t WarmUpFrames(std::int32_t from, std::int32_t step, std::int32_t until) {
  if (step < 1 || until <= from) return 0;
  return std::size_t((std::int64_t(until) - 1 - from) / step) + 1;
}

std::size_t WarmUp(LayoutSession& session, const std::vector<LWItemID>& carriers, std::int32_t from,
                   std::int32_t step, std::int32_t until) {
  if (step < 1) return 0;
  std::size_t frames = 0;
  for (std::int64_t frame = from; frame < until; frame += step, ++frames)
    for (LWItemID object : carriers) (void)session.evaluate(object, std::int32_t(frame));
  return frames;
}

}  // namespace tqhost
