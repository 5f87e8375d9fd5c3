// The strike-frame and seed draws of the dialogs, all taken from the module's strikeRandom
// so that one sequence runs through every draw while the module stays loaded.
#pragma once

#include <cstdint>

#include "random_source.h"
#include "target_entry.h"

namespace tq {

// For every frame from first to last inclusive, ascending, that has a bit in the set: one
// unit draw u, and the frame is set when u < probability and cleared otherwise. Frames
// without a bit (outside 0 ... 2007) take no draw and change nothing.
void RandomizeStrikeFrames(StrikeFrameSet& frames, double probability, std::int32_t first,
                           std::int32_t last, RandomSource& random);
// kind 1: a new BoltSeed; 2: a new BranchSeed; 3: both, BoltSeed first; any other: none.
// Each seed is the next integer draw, 0 ... 32767.
void RerollTargetSeeds(TargetEntry& entry, int kind, RandomSource& random);

}  // namespace tq
