/*
 * Checks the containers a bolt is built from: nodes taken from an arena, linked both ways into
 * chains, with branches hung on their nodes. Chains are laid with shared helpers, then links,
 * positions and counts are read back. A root bolt carries the arena that its chain and branches
 * draw from, while the node tests use an arena of their own.
 */
#include <gtest/gtest.h>

#include <set>

#include "bolt.h"
#include "hand_built_bolt.h"
#include "param_name.h"

namespace tq {
namespace {

using testing_support::HangBranch;
using testing_support::LayChain;
using testing_support::NewRootBolt;

TEST(BoltNode, NewNodeHasNoNeighboursAndNoBranch) {
  NodeArena arena;
  BoltNode* n = arena.newNode({1, 2, 3});
  EXPECT_EQ(n->position.x, 1.0);
  EXPECT_EQ(n->position.y, 2.0);
  EXPECT_EQ(n->position.z, 3.0);
  EXPECT_EQ(n->prev, nullptr);
  EXPECT_EQ(n->next, nullptr);
  EXPECT_EQ(n->branch, nullptr);
  EXPECT_EQ(arena.nodeCount(), 1);
}

TEST(BoltNode, LinkAndInsertAfterKeepBothDirections) {
  NodeArena arena;
  BoltNode* a = arena.newNode({0, 0, 0});
  BoltNode* b = arena.newNode({2, 0, 0});
  link(a, b);
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->prev, a);

  BoltNode* m = insertAfter(arena, a, {1, 0, 0});
  EXPECT_EQ(a->next, m);
  EXPECT_EQ(m->prev, a);
  EXPECT_EQ(m->next, b);
  EXPECT_EQ(b->prev, m);
  EXPECT_EQ(m->position.x, 1.0);

  BoltNode* last = insertAfter(arena, b, {3, 0, 0});  // after the last node
  EXPECT_EQ(b->next, last);
  EXPECT_EQ(last->prev, b);
  EXPECT_EQ(last->next, nullptr);
}

struct NthCase {
  int k;
  int expected;  // index along the chain, -1 for none
};

class NthTest : public testing::TestWithParam<NthCase> {};

// LayChain puts node i at x = i, so the x of the node found is its index. With four nodes k = 3 is
// the last and k = 4 runs off the end to null; a negative k gives the head itself.
TEST_P(NthTest, FollowsNextKTimes) {
  NodeArena arena;
  Bolt chain;
  LayChain(arena, chain, 4);
  BoltNode* result = nth(chain.head, GetParam().k);
  if (GetParam().expected < 0) {
    EXPECT_EQ(result, nullptr);
  } else {
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->position.x, double(GetParam().expected));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NthTest,
                         testing::Values(NthCase{0, 0}, NthCase{-3, 0}, NthCase{1, 1},
                                         NthCase{3, 3}, NthCase{4, -1}, NthCase{100, -1}),
                         [](const testing::TestParamInfo<NthCase>& test) {
                           return "K" + tqtest::ParamName(test.param.k);
                         });

TEST(Bolt, CountNodesIncludesEveryLevelOfBranches) {
  BoltPtr bolt = NewRootBolt();
  NodeArena& arena = *bolt->arena;
  LayChain(arena, *bolt, 4);
  // The second branch hangs on the first one's tail, so a count that looked for branches only on
  // the main chain would miss its 3 nodes and give 8.
  Bolt& b = HangBranch(arena, *bolt->head->next, 2);
  HangBranch(arena, *b.tail, 3);
  HangBranch(arena, *bolt->head->next->next, 2);
  EXPECT_EQ(CountNodes(*bolt), 4 + 2 + 3 + 2);
  EXPECT_EQ(arena.nodeCount(), 11);
}

TEST(Bolt, DestroyFreesNestedBranchesOnce) {
  // Three levels of branches on several nodes; the sanitizer build checks the frees.
  Bolt* bolt = NewRootBolt().release();
  NodeArena& arena = *bolt->arena;
  LayChain(arena, *bolt, 50);
  int expected = 50;
  // Each of the 49 nodes after the head gets 5 + 4 + 3 = 12 nodes, so 50 + 49 x 12 = 638 are
  // expected.
  for (BoltNode* n = bolt->head->next; n; n = n->next) {
    Bolt& first = HangBranch(arena, *n, 5);
    Bolt& second = HangBranch(arena, *first.head->next, 4);
    HangBranch(arena, *second.tail, 3);
    expected += 12;
  }
  EXPECT_EQ(CountNodes(*bolt), expected);
  // release() took the bolt out of its BoltPtr, so this call is the one that frees it; null must
  // be accepted too.
  DestroyBolt(bolt);
  DestroyBolt(nullptr);
}

TEST(Bolt, ArenaNodesAreDistinctAcrossBlocks) {
  NodeArena arena;
  std::set<BoltNode*> seen;
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(seen.insert(arena.newNode({double(i), 0, 0})).second);
  EXPECT_EQ(arena.nodeCount(), 20000);
  // The reserve holds every node and stays within a block of the need.
  EXPECT_GE(arena.bytesReserved(), 20000 * sizeof(BoltNode));
  EXPECT_LE(arena.bytesReserved(), 20000 * sizeof(BoltNode) * 5 / 4);
}

}  // namespace
}  // namespace tq
