/*
 * Checks that node blocks released by one owner serve the next without changing the bolts built
 * from them. The first tests call take() and give() directly, then two arenas share one pool in
 * turn, and the last tests run GenerateBolt() with a context whose nodeBlocks pool collects what a
 * destroyed bolt gives up. Blocks return on destruction, so the inner scopes decide when the
 * pool's count is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bolt.h"
#include "bolt_generator.h"
#include "node_block_pool.h"

namespace tq {
namespace {

TEST(NodeBlockPool, GivesBackBlocksOfTheSizeAsked) {
  NodeBlockPool pool;
  EXPECT_EQ(pool.take(64), nullptr);
  std::unique_ptr<BoltNode[]> block(new BoltNode[64]);
  BoltNode* address = block.get();
  pool.give(std::move(block), 64);
  EXPECT_EQ(pool.spareNodes(), 64u);
  // The 64 spare nodes must not be handed out for a larger request, as the taker would write past
  // their end.
  EXPECT_EQ(pool.take(128), nullptr);
  EXPECT_EQ(pool.take(64).get(), address);
  EXPECT_EQ(pool.spareNodes(), 0u);
  pool.give(nullptr, 64);
  EXPECT_EQ(pool.spareNodes(), 0u);
}

TEST(NodeBlockPool, KeepsNoMoreThanItsLimit) {
  NodeBlockPool pool;
  const std::size_t size = 4096;
  // Three blocks more than fit, so the limit is certain to be reached.
  for (std::size_t i = 0; i < NodeBlockPool::kMaxSpareNodes / size + 3; ++i)
    pool.give(std::unique_ptr<BoltNode[]>(new BoltNode[size]), size);
  EXPECT_LE(pool.spareNodes(), NodeBlockPool::kMaxSpareNodes);
  // Falling short by a whole block or more would mean that the pool turned away one it had room
  // for.
  EXPECT_GT(pool.spareNodes(), NodeBlockPool::kMaxSpareNodes - size);
}

TEST(NodeBlockPool, AnArenaReturnsItsBlocksAndTheNextOneReusesThem) {
  auto pool = std::make_shared<NodeBlockPool>();
  BoltNode* first = nullptr;
  {
    NodeArena arena(pool);
    for (int i = 0; i < 10000; ++i) {
      BoltNode* n = arena.newNode({double(i), 0, 0});
      if (i == 0) first = n;
    }
  }
  const std::size_t spare = pool->spareNodes();
  EXPECT_GE(spare, 10000u);
  NodeArena again(pool);
  BoltNode* n = again.newNode({1, 2, 3});
  EXPECT_EQ(n, first);
  EXPECT_EQ(n->prev, nullptr);  // reused nodes start clean
  EXPECT_EQ(n->next, nullptr);
  EXPECT_EQ(n->branch, nullptr);
  // The new arena's first block holds 64 nodes, so one node costs the pool that many.
  EXPECT_EQ(pool->spareNodes(), spare - 64);
}

BoltParameters Branched() {
  BoltParameters p;
  p.controlPoints.append({0, 0, 0});
  p.controlPoints.append({200, 0, 0});
  p.Branches = 4;
  p.BoltSeed = 3;
  p.BranchSeed = 5;
  return p;
}

// Walks depth first: a node's branch is listed right after the node, before the rest of its chain,
// so two lists match only if the branches hang at the same places.
std::vector<Vector3> Positions(const Bolt& bolt) {
  std::vector<Vector3> out;
  for (const BoltNode* n = bolt.head; n; n = n->next) {
    out.push_back(n->position);
    if (n->branch) {
      const std::vector<Vector3> inner = Positions(*n->branch);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

TEST(NodeBlockPool, ABoltBuiltFromReusedBlocksIsTheSame) {
  GeneratorContext ctx;
  std::vector<Vector3> first;
  {
    const BoltPtr bolt = GenerateBolt(ctx, Branched());
    ASSERT_TRUE(bolt);
    first = Positions(*bolt);
  }
  EXPECT_GT(ctx.nodeBlocks->spareNodes(), 0u);
  const BoltPtr again = GenerateBolt(ctx, Branched());
  ASSERT_TRUE(again);
  const std::vector<Vector3> second = Positions(*again);
  ASSERT_EQ(first.size(), second.size());
  // Seeds and parameters are equal in both runs, so the coordinates must match exactly, with no
  // tolerance.
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x);
    EXPECT_EQ(first[i].y, second[i].y);
    EXPECT_EQ(first[i].z, second[i].z);
  }
}

TEST(NodeBlockPool, ABoltMayOutliveTheContextThatBuiltIt) {
  BoltPtr bolt;
  {
    GeneratorContext ctx;
    bolt = GenerateBolt(ctx, Branched());
  }
  ASSERT_TRUE(bolt);
  EXPECT_GT(CountNodes(*bolt), 0);
  bolt.reset();  // frees its blocks itself; the sanitizer build checks it
}

}  // namespace
}  // namespace tq
