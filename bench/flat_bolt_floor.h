// The floor for the generator benchmarks: the generator's arithmetic and random draws, in
// the same order, written out by hand (none of the project's vector or matrix code), with
// every node position written to one flat array instead of linked nodes. Length mode only (the
// benchmark bolts use it). Chains are appended in the order they are built: the main chain first,
// then each branch as it is made.
#pragma once

#include <vector>

#include "bolt_parameters.h"
#include "generator_context.h"
#include "vector3.h"

namespace tqbench {

// Builds into out (cleared first; its capacity is kept between calls); returns the node count.
int BuildFlatBolt(tq::GeneratorContext& ctx, const tq::BoltParameters& params,
                  std::vector<tq::Vector3>& out);

}  // namespace tqbench
