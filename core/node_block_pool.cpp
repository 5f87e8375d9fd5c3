/*
 * Recycles node blocks by exact size, with a running node total that enforces the cap.
 */
#include "node_block_pool.h"

#include <utility>

#include "bolt.h"

namespace tq {

NodeBlockPool::NodeBlockPool() = default;
// Defined here because destroying the blocks needs the complete BoltNode type.
NodeBlockPool::~NodeBlockPool() = default;

std::unique_ptr<BoltNode[]> NodeBlockPool::take(std::size_t size) {
  // Searches from the back, so the latest block of that size is reused first.
  for (std::size_t i = spare_.size(); i-- > 0;) {
    if (spare_[i].size != size) continue;
    std::unique_ptr<BoltNode[]> nodes = std::move(spare_[i].nodes);
    spare_.erase(spare_.begin() + std::ptrdiff_t(i));
    spareNodes_ -= size;
    return nodes;
  }
  return nullptr;
}

void NodeBlockPool::give(std::unique_ptr<BoltNode[]> block, std::size_t size) {
  if (!block || spareNodes_ + size > kMaxSpareNodes) return;
  spare_.push_back({size, std::move(block)});
  spareNodes_ += size;
}

}  // namespace tq
