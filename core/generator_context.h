// GeneratorContext: the generator's module-wide working state, one per loaded module.
// Both sources start at state 1 and are reset only by positive seeds, so a bolt built
// with seeds of 0 or below depends on everything the module drew before it. The node block
// pool keeps the memory of freed bolts for the next ones (at most about 4 MB).
#pragma once

#include <memory>
#include <vector>

#include "matrix4x3.h"
#include "node_block_pool.h"
#include "random_source.h"

namespace tq {

struct GeneratorContext {
  RandomSource shapeRandom{0};   // every draw that shapes a path or places a branch end
  RandomSource branchRandom{0};  // every draw that chooses branch nodes
  Matrix4x3 scratch{};           // rotation of the midpoint displacement
  // The nodes of the chain being built, in chain order (the generator's working list, kept
  // between bolts so that its memory is reused: at most one pointer per node of a chain).
  std::vector<BoltNode*> chainOrder;
  std::shared_ptr<NodeBlockPool> nodeBlocks = std::make_shared<NodeBlockPool>();
};

}  // namespace tq
