// Bolts built node by node for tests that need a known shape: a root bolt owning an arena,
// chains laid along x, and branches hung on chosen nodes.
#pragma once

#include <memory>

#include "bolt.h"

namespace tq::testing_support {

inline BoltPtr NewRootBolt() {
  BoltPtr bolt(new Bolt);
  bolt->arena = std::make_unique<NodeArena>();
  return bolt;
}

// Fills chain with nodes at (x0 + i, y, 0) for i = 0 ... count - 1.
inline void LayChain(NodeArena& arena, Bolt& chain, int count, double x0 = 0.0, double y = 0.0) {
  chain.head = chain.tail = nullptr;
  for (int i = 0; i < count; ++i) {
    BoltNode* n = arena.newNode({x0 + i, y, 0.0});
    if (chain.tail)
      link(chain.tail, n);
    else
      chain.head = n;
    chain.tail = n;
  }
}

// A branch of count nodes starting at node's position, hung on node.
inline Bolt& HangBranch(NodeArena& arena, BoltNode& node, int count) {
  Bolt* branch = arena.newBranch();
  LayChain(arena, *branch, count, node.position.x, node.position.y + 1.0);
  branch->head->position = node.position;
  node.branch = branch;
  return *branch;
}

}  // namespace tq::testing_support
