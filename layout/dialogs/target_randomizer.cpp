#include "dialogs/target_randomizer.h"

#include <algorithm>

#include "dialogs/strike_frame_bits.h"

namespace tq {

void RandomizeStrikeFrames(StrikeFrameSet& frames, double probability, std::int32_t first,
                           std::int32_t last, RandomSource& random) {
  // Only the frames that have a bit are visited, so a range of any size ends at once.
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  const std::int64_t to = std::min<std::int64_t>(last, kStrikeFrameCount - 1);
  for (std::int64_t f = from; f <= to; ++f)
    SetStrikeBit(frames, f, random.nextUnit(0) < probability);
}

void RerollTargetSeeds(TargetEntry& entry, int kind, RandomSource& random) {
  if (kind == 1 || kind == 3) entry.parameters.BoltSeed = random.nextInt(0);
  if (kind == 2 || kind == 3) entry.parameters.BranchSeed = random.nextInt(0);
}

}  // namespace tq
