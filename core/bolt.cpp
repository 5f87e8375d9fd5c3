#include "bolt.h"

#include <algorithm>
#include <utility>

namespace tq {

namespace {
constexpr int kFirstBlock = 64;
constexpr int kLargestBlock = 4096;
}  // namespace

// Defined here because the header declares Bolt while NodeArena is still incomplete.
Bolt::Bolt() = default;
Bolt::~Bolt() = default;

NodeArena::NodeArena() = default;

NodeArena::NodeArena(std::weak_ptr<NodeBlockPool> pool) : pool_(std::move(pool)) {}

NodeArena::~NodeArena() {
  // The lock keeps the pool alive through the loop; without a pool, the blocks free themselves.
  if (const std::shared_ptr<NodeBlockPool> pool = pool_.lock())
    for (Block& b : blocks_) pool->give(std::move(b.nodes), b.size);
}

void NodeArena::startBlock() {
  // Growing blocks keep small bolts small; the cap bounds the unused tail of large ones.
  blockSize_ = blocks_.empty() ? kFirstBlock : std::min(blockSize_ * 2, kLargestBlock);
  const std::size_t size = std::size_t(blockSize_);
  std::unique_ptr<BoltNode[]> nodes;
  if (const std::shared_ptr<NodeBlockPool> pool = pool_.lock()) nodes = pool->take(size);
  if (!nodes) nodes.reset(new BoltNode[size]);
  free_ = nodes.get();
  blockEnd_ = free_ + size;
  blocks_.push_back({size, std::move(nodes)});
  reservedNodes_ += size;
}

std::size_t NodeArena::bytesReserved() const {
  return reservedNodes_ * sizeof(BoltNode) + branches_.size() * sizeof(Bolt) +
         blocks_.capacity() * sizeof(blocks_[0]);
}

Bolt* NodeArena::newBranch() {
  // A deque never moves its elements when growing at the end, so earlier branch pointers stay
  // valid.
  return &branches_.emplace_back();
}

BoltNode* nth(BoltNode* n, int k) {
  for (int i = 0; i < k && n; ++i) n = n->next;
  return n;
}

// Recursion goes as deep as branches nest, not as long as the chain.
int CountNodes(const Bolt& bolt) {
  int total = 0;
  for (const BoltNode* n = bolt.head; n; n = n->next) {
    ++total;
    if (n->branch) total += CountNodes(*n->branch);
  }
  return total;
}

void DestroyBolt(Bolt* bolt) {
  delete bolt;
}

}  // namespace tq
