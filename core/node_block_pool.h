// NodeBlockPool: spare blocks of bolt nodes that a generator context keeps between bolts.
// A freed bolt hands its arena's blocks back, and the next bolt takes them again, so
// building bolt after bolt (frame after frame) reuses memory instead of asking the system
// for fresh pages each time. At most kMaxSpareNodes nodes' worth (about 4 MB) is kept;
// the pool frees the rest, and everything when it is destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tq {

struct BoltNode;

class NodeBlockPool {
 public:
  static constexpr std::size_t kMaxSpareNodes = 73728;

  NodeBlockPool();
  ~NodeBlockPool();
  NodeBlockPool(const NodeBlockPool&) = delete;
  NodeBlockPool& operator=(const NodeBlockPool&) = delete;

  // A spare block of exactly size nodes, or null when none is kept.
  std::unique_ptr<BoltNode[]> take(std::size_t size);
  // Keeps the block for a later take, or frees it when the pool is full.
  void give(std::unique_ptr<BoltNode[]> block, std::size_t size);
  std::size_t spareNodes() const { return spareNodes_; }

 private:
  struct Block {
    std::size_t size;
    std::unique_ptr<BoltNode[]> nodes;
  };
  std::vector<Block> spare_;
  std::size_t spareNodes_ = 0;
};

}  // namespace tq
