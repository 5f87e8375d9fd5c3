// Bolt and BoltNode: the generator's output, a chain of nodes from head to tail in which a
// node may carry a branch that is itself a Bolt.
//
// Storage: every node and branch of one generated bolt lives in a NodeArena owned by the
// root Bolt, so a 64k-node bolt costs one allocation per block instead of one per node.
// DestroyBolt on the root frees all of it, every level of branches included, exactly once;
// an arena made with a pool hands its blocks back to that pool, if it still exists.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "node_block_pool.h"
#include "vector3.h"

namespace tq {

struct Bolt;

// Trivial on purpose: arena blocks are allocated without touching every node.
struct BoltNode {
  Vector3 position;
  BoltNode* prev;
  BoltNode* next;
  Bolt* branch;  // owned through the root's arena; none when null
  int index;     // free for consumers; the emitters store point numbers here
};

class NodeArena;

struct Bolt {
  BoltNode* head = nullptr;
  BoltNode* tail = nullptr;
  std::unique_ptr<NodeArena> arena;  // set on a root bolt only

  Bolt();
  ~Bolt();
  Bolt(const Bolt&) = delete;
  Bolt& operator=(const Bolt&) = delete;
};

class NodeArena {
 public:
  NodeArena();
  // Takes blocks from the pool when it has them and gives them back when destroyed.
  explicit NodeArena(std::weak_ptr<NodeBlockPool> pool);
  ~NodeArena();
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // A node at p with no neighbours and no branch. Inline: the generator makes one per split.
  BoltNode* newNode(const Vector3& p) {
    BoltNode* n = take();
    *n = BoltNode{p, nullptr, nullptr, nullptr, 0};
    return n;
  }
  // A node at p linked in between a and b = a->next (b not null); returns it.
  BoltNode* newNodeBetween(const Vector3& p, BoltNode* a, BoltNode* b) {
    BoltNode* n = take();
    *n = BoltNode{p, a, b, nullptr, 0};
    a->next = n;
    b->prev = n;
    return n;
  }
  Bolt* newBranch();
  int nodeCount() const { return nodeCount_; }
  // Bytes held for nodes and branch records, used or not (the bolt's own memory).
  std::size_t bytesReserved() const;

 private:
  struct Block {
    std::size_t size;
    std::unique_ptr<BoltNode[]> nodes;
  };
  // The next free record of the block being filled (a new block when it is full).
  BoltNode* take() {
    if (free_ == blockEnd_) startBlock();  // both null before the first block
    ++nodeCount_;
    return free_++;
  }
  void startBlock();

  std::weak_ptr<NodeBlockPool> pool_;
  std::vector<Block> blocks_;
  BoltNode* free_ = nullptr;      // the next free record of the block being filled
  BoltNode* blockEnd_ = nullptr;  // the end of that block
  int blockSize_ = 0;
  int nodeCount_ = 0;
  std::size_t reservedNodes_ = 0;
  std::deque<Bolt> branches_;
};

// a.next = b, b.prev = a.
inline void link(BoltNode* a, BoltNode* b) {
  a->next = b;
  b->prev = a;
}
// A new node at p between n and its old next; returns it.
inline BoltNode* insertAfter(NodeArena& arena, BoltNode* n, const Vector3& p) {
  BoltNode* m = arena.newNode(p);
  m->prev = n;
  m->next = n->next;
  if (n->next) n->next->prev = m;
  n->next = m;
  return m;
}
// The node k steps along next from n; n itself for k <= 0; null when the chain ends first.
BoltNode* nth(BoltNode* n, int k);
// Nodes of the bolt, branches included.
int CountNodes(const Bolt& bolt);
// Frees a root bolt (one made by the generator) with all its nodes and branches. Null is ignored.
void DestroyBolt(Bolt* bolt);

struct BoltDeleter {
  void operator()(Bolt* b) const { DestroyBolt(b); }
};
using BoltPtr = std::unique_ptr<Bolt, BoltDeleter>;

}  // namespace tq
