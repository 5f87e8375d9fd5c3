#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "bolt_generator.h"
#include "param_name.h"

namespace tq {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kFullTurn = 6.283185308;
constexpr double kTilt = 0.7853981635;

BoltParameters Params(std::initializer_list<Vector3> points, double segLen = 1.0,
                      double twist = 0.3, int branches = 0, int mode = 0, int boltSeed = 1,
                      int branchSeed = 1) {
  BoltParameters p;
  for (const Vector3& v : points) p.controlPoints.append(v);
  p.SegLen = segLen;
  p.Twist = twist;
  p.Branches = branches;
  p.SegmentLimit = mode;
  p.BoltSeed = boltSeed;
  p.BranchSeed = branchSeed;
  return p;
}

BoltParameters TenUnits(int branches = 0, int boltSeed = 1, int branchSeed = 1) {
  return Params({{0, 0, 0}, {10, 0, 0}}, 1.0, 0.3, branches, 0, boltSeed, branchSeed);
}

std::vector<const BoltNode*> Chain(const Bolt& bolt) {
  std::vector<const BoltNode*> nodes;
  for (const BoltNode* n = bolt.head; n; n = n->next) nodes.push_back(n);
  return nodes;
}

int BranchCount(const Bolt& bolt) {
  int count = 0;
  for (const BoltNode* n = bolt.head; n; n = n->next) count += n->branch ? 1 : 0;
  return count;
}

// Visits every node and every chain, branches included.
template <typename NodeFn, typename ChainFn>
void Walk(const Bolt& bolt, NodeFn&& onNode, ChainFn&& onChain) {
  onChain(bolt);
  for (const BoltNode* n = bolt.head; n; n = n->next) {
    onNode(*n);
    if (n->branch) Walk(*n->branch, onNode, onChain);
  }
}

bool AllFinite(const Bolt& bolt) {
  bool finite = true;
  Walk(
      bolt,
      [&](const BoltNode& n) {
        finite = finite && std::isfinite(n.position.x) && std::isfinite(n.position.y) &&
                 std::isfinite(n.position.z);
      },
      [](const Bolt&) {});
  return finite;
}

// Same structure and bit-identical positions.
bool SameBolt(const Bolt& a, const Bolt& b) {
  const BoltNode* x = a.head;
  const BoltNode* y = b.head;
  for (; x && y; x = x->next, y = y->next) {
    if (x->position.x != y->position.x || x->position.y != y->position.y ||
        x->position.z != y->position.z)
      return false;
    if ((x->branch == nullptr) != (y->branch == nullptr)) return false;
    if (x->branch && !SameBolt(*x->branch, *y->branch)) return false;
  }
  return x == nullptr && y == nullptr;
}

// Number of advances that lead from one state to another, -1 when not within limit.
int AdvancesBetween(std::uint32_t from, std::uint32_t to, int limit = 10000000) {
  for (int i = 0; i <= limit; ++i) {
    if (from == to) return i;
    from = from * 1103515245u + 12345u;
  }
  return -1;
}

// State of a source after nextUnit(seed) with a positive seed and `more` further draws.
std::uint32_t StateAfter(std::int32_t seed, int more) {
  RandomSource r;
  r.nextUnit(seed);
  for (int i = 0; i < more; ++i) r.nextUnit(0);
  return r.state();
}

// The value number `index` (1-based) of a positive seed's sequence.
double SeedValue(std::int32_t seed, int index) {
  RandomSource r(seed);
  double u = 0.0;
  for (int i = 0; i < index; ++i) u = r.nextUnit(0);
  return u;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---------------------------------------------------------------------------------------
// Piece counts

struct SeedPair {
  int boltSeed;
  int branchSeed;
};

class TenUnitSegment : public testing::TestWithParam<SeedPair> {};

TEST_P(TenUnitSegment, BecomesSixteenPiecesForAnySeeds) {
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, TenUnits(0, GetParam().boltSeed, GetParam().branchSeed));
  ASSERT_TRUE(bolt);
  const auto nodes = Chain(*bolt);
  ASSERT_EQ(nodes.size(), 17u);
  EXPECT_EQ(bolt->head, nodes.front());
  EXPECT_EQ(bolt->tail, nodes.back());
  ExpectNear(bolt->head->position, {0, 0, 0}, 0);
  ExpectNear(bolt->tail->position, {10, 0, 0}, 0);
  EXPECT_EQ(BranchCount(*bolt), 0);
  for (std::size_t i = 1; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->prev, nodes[i - 1]);
}

TEST_P(TenUnitSegment, FourBranchesHangFromNodesOneToTen) {
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, TenUnits(4, GetParam().boltSeed, GetParam().branchSeed));
  ASSERT_TRUE(bolt);
  const auto nodes = Chain(*bolt);
  ASSERT_EQ(nodes.size(), 17u);
  EXPECT_EQ(BranchCount(*bolt), 4);
  EXPECT_EQ(nodes[0]->branch, nullptr);
  for (std::size_t i = 11; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->branch, nullptr) << i;
  for (const BoltNode* n : nodes) {
    if (!n->branch) continue;
    const Bolt& branch = *n->branch;
    ExpectNear(branch.head->position, n->position, 0);
    // Each branch asks for 4 / 2 = 2 and gets what its own budget allows.
    const int pieces = int(Chain(branch).size()) - 1;
    const int budget = int((pieces - 2) * 0.75);
    EXPECT_EQ(BranchCount(branch), budget < 2 ? std::max(budget, 0) : 2);
  }
  EXPECT_TRUE(AllFinite(*bolt));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TenUnitSegment,
                         testing::Values(SeedPair{1, 1}, SeedPair{7, 11}, SeedPair{0, 0},
                                         SeedPair{-5, 3}, SeedPair{123456, -1},
                                         SeedPair{2147483647, 2147483647}),
                         [](const testing::TestParamInfo<SeedPair>& test) {
                           return "Bolt" + tqtest::ParamName(test.param.boltSeed) + "Branch" +
                                  tqtest::ParamName(test.param.branchSeed);
                         });

struct LengthCase {
  double length;
  double segLen;
  double twist;
  int nodes;
};

class LengthModePieces : public testing::TestWithParam<LengthCase> {};

TEST_P(LengthModePieces, DependOnLengthSegLenAndTwistOnly) {
  const LengthCase& c = GetParam();
  for (int seed : {1, 2, 99}) {
    GeneratorContext ctx;
    const BoltPtr bolt =
        GenerateBolt(ctx, Params({{0, 0, 0}, {c.length, 0, 0}}, c.segLen, c.twist, 0, 0, seed));
    ASSERT_TRUE(bolt);
    EXPECT_EQ(CountNodes(*bolt), c.nodes) << "length " << c.length << " seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LengthModePieces,
    testing::Values(LengthCase{2.0, 1.0, 0.3, 3},    // half-length 1 is not above the limit
                    LengthCase{2.5, 1.0, 0.3, 5},    // 1.25, then about 0.65
                    LengthCase{0.1, 1.0, 0.3, 3},    // always split at least once
                    LengthCase{10.0, 1.0, 0.0, 17},  // 5, 2.5, 1.25, 0.625
                    LengthCase{10.0, 100.0, 0.3, 3}, LengthCase{1e-4, 1e-5, 0.3, 17},
                    // Below the least segment length, or not a number: taken as 0.00001.
                    LengthCase{1e-4, 0.0, 0.3, 17}, LengthCase{1e-4, -1.0, 0.3, 17},
                    LengthCase{1e-4, 1e-9, 0.3, 17}, LengthCase{1e-4, kNaN, 0.3, 17},
                    LengthCase{1e-4, 2e-5, 0.3, 9}),
    [](const testing::TestParamInfo<LengthCase>& test) {
      using tqtest::ParamName;
      return "Length" + ParamName(test.param.length) + "SegLen" + ParamName(test.param.segLen) +
             "Twist" + ParamName(test.param.twist);
    });

struct LevelCase {
  double segLen;
  int nodesPerSegment;
};

class LevelModeDepth : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelModeDepth, IsTheRoundedSegLen) {
  GeneratorContext ctx;
  const BoltPtr bolt =
      GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, GetParam().segLen, 0.3, 0, 1));
  ASSERT_TRUE(bolt);
  const int pieces = GetParam().nodesPerSegment - 1;
  EXPECT_EQ(CountNodes(*bolt), 2 * pieces + 1);
  // The middle control point stays a node of the chain.
  ExpectNear(Chain(*bolt)[std::size_t(pieces)]->position, {10, 0, 0}, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelModeDepth,
                         testing::Values(LevelCase{2.5, 9}, LevelCase{2.4, 5}, LevelCase{0.4, 2},
                                         LevelCase{1.5, 5}, LevelCase{0.0, 2}, LevelCase{-0.6, 2},
                                         LevelCase{-7.0, 2}, LevelCase{kNaN, 2},
                                         LevelCase{4.0, 17}),
                         [](const testing::TestParamInfo<LevelCase>& test) {
                           return "SegLen" + tqtest::ParamName(test.param.segLen);
                         });

// ---------------------------------------------------------------------------------------
// Branch budget

TEST(BranchBudget, LevelModeWantingMoreThanTheBudgetGetsNone) {
  // Depth 3: 8 pieces, budget int(6 * 0.75) = 4.
  GeneratorContext ctx;
  const BoltPtr over = GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}}, 3.0, 0.3, 5, 1));
  ASSERT_TRUE(over);
  EXPECT_EQ(CountNodes(*over), 9);
  EXPECT_EQ(BranchCount(*over), 0);

  // Within the budget every branch is a depth-3 bolt too: 4 branches of 9 nodes, each with
  // 2 of 9 nodes, each with 1 of 9 nodes.
  const BoltPtr within = GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}}, 3.0, 0.3, 4, 1));
  ASSERT_TRUE(within);
  EXPECT_EQ(BranchCount(*within), 4);
  EXPECT_EQ(CountNodes(*within), 9 + 4 * (9 + 2 * (9 + 1 * 9)));
}

TEST(BranchBudget, LengthModeWantingMoreThanTheBudgetGetsExactlyTheBudget) {
  for (int wanted : {11, 50, 2147483647}) {
    GeneratorContext ctx;
    const BoltPtr bolt = GenerateBolt(ctx, TenUnits(wanted, 3, 4));
    ASSERT_TRUE(bolt);
    EXPECT_EQ(BranchCount(*bolt), 10) << wanted;  // g = int(14 * 0.75)
  }
}

struct BudgetCase {
  int controlPoints;  // depth 0: pieces = controlPoints - 1
  int branches;
  int expected;
};

class SmallBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(SmallBudget, FollowsThreeQuartersOfThePiecesLessTwo) {
  BoltParameters p = Params({}, 0.0, 0.3, GetParam().branches, 1);
  for (int i = 0; i < GetParam().controlPoints; ++i) p.controlPoints.append({double(i), 0, 0});
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, p);
  ASSERT_TRUE(bolt);
  EXPECT_EQ(BranchCount(*bolt), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallBudget,
                         testing::Values(BudgetCase{4, 1, 0},   // 3 pieces: g = 0
                                         BudgetCase{5, 1, 1},   // 4 pieces: g = 1
                                         BudgetCase{7, 3, 3},   // 6 pieces: g = 3
                                         BudgetCase{7, 0, 0},   // none wanted
                                         BudgetCase{7, -2, 0},  // negative wanted
                                         BudgetCase{2, 1, 0}, BudgetCase{1, 5, 0}),
                         [](const testing::TestParamInfo<BudgetCase>& test) {
                           return "Points" + tqtest::ParamName(test.param.controlPoints) +
                                  "Branches" + tqtest::ParamName(test.param.branches);
                         });

// ---------------------------------------------------------------------------------------
// Seeds and draws

TEST(Seeds, EqualPositiveSeedsGiveIdenticalBolts) {
  GeneratorContext first;
  GeneratorContext second;
  second.shapeRandom.nextUnit(0);  // whatever came before does not matter
  second.branchRandom.nextUnit(17);
  const BoltParameters p = TenUnits(4, 5, 9);
  const BoltPtr a = GenerateBolt(first, p);
  const BoltPtr b = GenerateBolt(second, p);
  const BoltPtr c = GenerateBolt(first, p);
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(SameBolt(*a, *b));
  EXPECT_TRUE(SameBolt(*a, *c));
  const BoltPtr other = GenerateBolt(first, TenUnits(4, 6, 9));
  EXPECT_FALSE(SameBolt(*a, *other));
}

TEST(Seeds, SeedsOfZeroOrBelowContinueTheModuleSequence) {
  for (int seed : {0, -4}) {
    GeneratorContext ctx;
    const BoltPtr a = GenerateBolt(ctx, TenUnits(4, seed, seed));
    const BoltPtr b = GenerateBolt(ctx, TenUnits(4, seed, seed));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(SameBolt(*a, *b)) << seed;
    // A fresh module starts from state 1 both times.
    GeneratorContext fresh;
    const BoltPtr c = GenerateBolt(fresh, TenUnits(4, seed, seed));
    EXPECT_TRUE(SameBolt(*a, *c)) << seed;
  }
}

TEST(DrawOrder, OneSplitUsesTheSecondAndThirdShapeDraws) {
  // h = (1, 0, 0); the displacement (0, 0.5, 0) turns about x by the third draw's angle.
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, Params({{0, 0, 0}, {2, 0, 0}}, 1.0, 0.5, 0, 0, 3));
  ASSERT_TRUE(bolt);
  const auto nodes = Chain(*bolt);
  ASSERT_EQ(nodes.size(), 3u);
  const double angle = kFullTurn * SeedValue(3, 3);
  ExpectNear(nodes[1]->position, {1, 0.5 * std::cos(angle), 0.5 * std::sin(angle)}, 1e-12);
  EXPECT_EQ(ctx.shapeRandom.state(), StateAfter(3, 2));
}

// The midpoint of one split from N to E whose spin draw is u2.
Vector3 Midpoint(const Vector3& n, const Vector3& e, double twist, double u2) {
  const Vector3 h = scale(subtract(e, n), 0.5);
  const double hl = lengthOf(h);
  Matrix4x3 spin = identityMatrix();
  rotate(spin, normalize(h), kFullTurn * u2);
  const Vector3 p = transformPoint(scale(normalize(perpendicular(h)), twist * hl), spin);
  return add(add(h, n), p);
}

TEST(DrawOrder, SplitsTakeTheirDrawsDepthFirst) {
  // Half-lengths 2, 1.04, 0.54: 8 pieces. Split j takes draws 2 + 2j and 3 + 2j of the seed's
  // sequence; in depth-first order the first half is finished before the second half starts.
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, Params({{0, 0, 0}, {4, 0, 0}}, 1.0, 0.3, 0, 0, 21));
  ASSERT_TRUE(bolt);
  const auto nodes = Chain(*bolt);
  ASSERT_EQ(nodes.size(), 9u);
  struct Split {
    int from, to, mid;
  };
  const Split splits[] = {{0, 8, 4}, {0, 4, 2}, {0, 2, 1}, {2, 4, 3},
                          {4, 8, 6}, {4, 6, 5}, {6, 8, 7}};
  for (int j = 0; j < 7; ++j) {
    const Split& s = splits[j];
    SCOPED_TRACE(j);
    ExpectNear(nodes[std::size_t(s.mid)]->position,
               Midpoint(nodes[std::size_t(s.from)]->position, nodes[std::size_t(s.to)]->position,
                        0.3, SeedValue(21, 3 + 2 * j)),
               1e-12);
  }
  EXPECT_EQ(ctx.shapeRandom.state(), StateAfter(21, 14));
}

TEST(DrawOrder, BranchEndPointTakesTiltLengthAndSpinInThatOrder) {
  NodeArena arena;
  BoltNode* node = arena.newNode({0, 0, 0});
  BoltNode* tail = arena.newNode({10, 0, 0});
  GeneratorContext ctx;
  ctx.shapeRandom.nextUnit(8);
  const Vector3 end = BranchEndPoint(ctx, node, tail);
  const double tilt = kTilt * SeedValue(8, 2);
  const double length = (0.7 * SeedValue(8, 3) + 0.2) * 10.0;
  const double spin = kFullTurn * SeedValue(8, 4);
  // Perpendicular (0, 1, 0) leans toward +x by the tilt, then spins about x.
  ExpectNear(end,
             {length * std::sin(tilt), length * std::cos(tilt) * std::cos(spin),
              length * std::cos(tilt) * std::sin(spin)},
             1e-12);
  EXPECT_EQ(ctx.shapeRandom.state(), StateAfter(8, 3));

  // Translated to the node and scaled by its distance to the end.
  node->position = {4, 0, 0};
  ctx.shapeRandom = RandomSource();
  ctx.shapeRandom.nextUnit(8);
  const Vector3 shifted = BranchEndPoint(ctx, node, tail);
  ExpectNear(shifted, add({4, 0, 0}, scale(end, 0.6)), 1e-12);
}

TEST(DrawOrder, EverySplitTakesTwoShapeDrawsAndEveryBranchThree) {
  for (int branches : {0, 1, 4, 9}) {
    GeneratorContext ctx;
    const BoltPtr bolt = GenerateBolt(ctx, TenUnits(branches, 13, 17));
    ASSERT_TRUE(bolt);
    int nodes = 0;
    int chains = 0;
    Walk(
        *bolt, [&](const BoltNode&) { ++nodes; }, [&](const Bolt&) { ++chains; });
    const int branchCount = chains - 1;
    // Each branch starts from two distinct points; every other node comes from a split.
    const int splits = nodes - 2 - 2 * branchCount;
    EXPECT_EQ(AdvancesBetween(StateAfter(13, 0), ctx.shapeRandom.state()),
              2 * splits + 3 * branchCount)
        << branches;
  }
}

TEST(DrawOrder, TwistZeroKeepsTheChainStraightButStillDraws) {
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}}, 1.0, 0.0, 0, 0, 5));
  ASSERT_TRUE(bolt);
  double previous = -1.0;
  for (const BoltNode* n : Chain(*bolt)) {
    EXPECT_EQ(n->position.y, 0.0);
    EXPECT_EQ(n->position.z, 0.0);
    EXPECT_GT(n->position.x, previous);
    previous = n->position.x;
  }
  EXPECT_EQ(ctx.shapeRandom.state(), StateAfter(5, 2 * 15));
}

// Two branches on the main chain, which reseeds with 5 * 16 and picks twice. Branch 0 gets
// seed 0, so its own pick continues that sequence; branch 1 gets seed S[1] and restarts it
// with S[1] * pieces. A branch too short for a branch of its own draws nothing.
std::uint32_t ExpectedBranchState(const Bolt& bolt, bool& branchZeroDrew, bool& branchOneDrew) {
  GeneratorContext replay;
  std::vector<int> picks;
  PickDistinct(replay, 2, 10, picks, 5 * 16);
  std::uint32_t expected = StateAfter(5 * 16, 2);
  bool* drew[2] = {&branchZeroDrew, &branchOneDrew};
  for (int k = 0; k < 2; ++k) {
    const BoltNode* node = nth(bolt.head, picks[std::size_t(k)] + 1);
    *drew[k] = false;
    if (!node || !node->branch) continue;
    const int pieces = int(Chain(*node->branch).size()) - 1;
    if (int((pieces - 2) * 0.75) < 1) continue;
    *drew[k] = true;
    const std::int32_t seed =
        std::int32_t(std::uint32_t(picks[std::size_t(k)] * k) * std::uint32_t(pieces));
    expected = seed != 0 ? StateAfter(seed, 1) : expected * 1103515245u + 12345u;
  }
  return expected;
}

TEST(DrawOrder, TheFirstBranchContinuesTheBranchSequence) {
  // Shape seed 5: branch 0 has 8 pieces and picks once, branch 1 has 2 and draws nothing.
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, TenUnits(2, 5, 5));
  ASSERT_TRUE(bolt);
  bool zeroDrew = false;
  bool oneDrew = false;
  EXPECT_EQ(ctx.branchRandom.state(), ExpectedBranchState(*bolt, zeroDrew, oneDrew));
  EXPECT_TRUE(zeroDrew);
  EXPECT_FALSE(oneDrew);
  EXPECT_EQ(ctx.branchRandom.state(), StateAfter(5 * 16, 3));
}

TEST(DrawOrder, LaterBranchesRestartTheBranchSequence) {
  // Shape seed 31: both branches are long enough to pick; branch 1 reseeds.
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, TenUnits(2, 31, 5));
  ASSERT_TRUE(bolt);
  bool zeroDrew = false;
  bool oneDrew = false;
  EXPECT_EQ(ctx.branchRandom.state(), ExpectedBranchState(*bolt, zeroDrew, oneDrew));
  EXPECT_TRUE(zeroDrew);
  EXPECT_TRUE(oneDrew);
}

TEST(DrawOrder, OneBranchWithoutBranchesOfItsOwn) {
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, TenUnits(1, 2, 7));
  ASSERT_TRUE(bolt);
  EXPECT_EQ(BranchCount(*bolt), 1);
  // Seed draw, then reseed with 7 * 16 and one pick; the branch asks 0 and draws nothing.
  EXPECT_EQ(ctx.branchRandom.state(), StateAfter(7 * 16, 1));
}

// ---------------------------------------------------------------------------------------
// Control points

TEST(ControlPoints, RepeatsOfThePrecedingPointAreDropped) {
  const Vector3 a{0, 0, 0};
  const Vector3 b{4, 3, 0};
  GeneratorContext ctx;
  const BoltPtr plain = GenerateBolt(ctx, Params({a, a, b, b, a}, 0.0, 0.3, 0, 1));
  ASSERT_TRUE(plain);
  const auto nodes = Chain(*plain);
  ASSERT_EQ(nodes.size(), 3u);
  ExpectNear(nodes[0]->position, a, 0);
  ExpectNear(nodes[1]->position, b, 0);
  ExpectNear(nodes[2]->position, a, 0);

  // Two control segments of length 5 at SegLen 1: 8 pieces each.
  const BoltPtr split = GenerateBolt(ctx, Params({a, a, b, b, a}, 1.0, 0.3, 0, 0));
  ASSERT_TRUE(split);
  const auto splitNodes = Chain(*split);
  ASSERT_EQ(splitNodes.size(), 17u);
  ExpectNear(splitNodes[8]->position, b, 0);
  EXPECT_EQ(split->tail, splitNodes.back());
}

TEST(ControlPoints, OnePointOrRepeatsOfItGiveOneNodeAndOnlyTheSeedDraws) {
  for (int copies : {1, 2, 5}) {
    BoltParameters p = Params({}, 1.0, 0.3, 5, 0, 4, 6);
    for (int i = 0; i < copies; ++i) p.controlPoints.append({1, 2, 3});
    GeneratorContext ctx;
    const BoltPtr bolt = GenerateBolt(ctx, p);
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->head, bolt->tail);
    EXPECT_EQ(CountNodes(*bolt), 1);
    EXPECT_EQ(ctx.shapeRandom.state(), StateAfter(4, 0));
    EXPECT_EQ(ctx.branchRandom.state(), StateAfter(6, 0));
  }
}

TEST(ControlPoints, NoneGiveNoBolt) {
  GeneratorContext ctx;
  EXPECT_FALSE(GenerateBolt(ctx, Params({})));
}

// ---------------------------------------------------------------------------------------
// PickDistinct

struct PickCase {
  int k;
  int n;
  std::int32_t seed;
  std::vector<int> expected;
  std::uint32_t finalState;
};

class PickDistinctTest : public testing::TestWithParam<PickCase> {};

TEST_P(PickDistinctTest, SwapsTheChosenValueWithTheLastInPlay) {
  const PickCase& c = GetParam();
  GeneratorContext ctx;
  std::vector<int> out;
  PickDistinct(ctx, c.k, c.n, out, c.seed);
  EXPECT_EQ(out, c.expected);
  EXPECT_EQ(ctx.branchRandom.state(), c.finalState);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickDistinctTest,
    testing::Values(PickCase{3, 5, 9, {0, 1, 4}, 882873285u},
                    PickCase{4, 10, 123, {4, 5, 2, 3}, 1143491652u},
                    PickCase{10, 10, 77, {0, 6, 4, 3, 9, 2, 7, 5, 8, 1}, 48018280u},
                    // Seed 857's second value is exactly 1.0: x = m, the last value in play.
                    PickCase{1, 5, 857, {4}, StateAfter(857, 1)},
                    // More wanted than there are: nothing chosen, nothing drawn.
                    PickCase{6, 5, 9, {}, 1u},
                    // Seed 0: no reseed, the draws continue from state 1.
                    PickCase{1, 2, 0, {0}, 1103527590u},
                    // Negative seed: one advance without reseeding, then the pick.
                    PickCase{1, 2, -8, {0}, 2524885223u}),
    [](const testing::TestParamInfo<PickCase>& test) {
      using tqtest::ParamName;
      return "Pick" + ParamName(test.param.k) + "Of" + ParamName(test.param.n) + "Seed" +
             ParamName(test.param.seed);
    });

// ---------------------------------------------------------------------------------------
// Node limit and degenerate input

TEST(NodeLimit, DeepLevelsGiveNoBolt) {
  for (double segLen : {16.0, 40.0, 1e300, std::numeric_limits<double>::infinity()}) {
    GeneratorContext ctx;
    EXPECT_FALSE(GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}}, segLen, 0.3, 0, 1))) << segLen;
  }
  GeneratorContext ctx;  // depth 15 still fits: 32769 nodes
  const BoltPtr fits = GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}}, 15.0, 0.3, 0, 1));
  ASSERT_TRUE(fits);
  EXPECT_EQ(CountNodes(*fits), 32769);
}

TEST(NodeLimit, LengthModeThatWouldNotEndGivesNoBolt) {
  struct Case {
    double segLen, twist;
  };
  for (const Case c : {Case{1e-9, 1.7}, Case{1.0, 1.75}, Case{1.0, 2.0}, Case{0.0, 1.0}}) {
    GeneratorContext ctx;
    EXPECT_FALSE(GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}}, c.segLen, c.twist)))
        << c.segLen << " " << c.twist;
  }
}

TEST(NodeLimit, ABoltOfExactlyTheLimitIsBuilt) {
  // Depth 1 over n control points gives 2(n - 1) + 1 nodes.
  BoltParameters p = Params({}, 1.0, 0.3, 0, 1);
  for (int i = 0; i < 32768; ++i) p.controlPoints.append({double(i), double(i % 3), 0});
  GeneratorContext ctx;
  const BoltPtr atLimit = GenerateBolt(ctx, p);
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(CountNodes(*atLimit), kMaxBoltNodes);
  EXPECT_EQ(atLimit->arena->nodeCount(), kMaxBoltNodes);

  p.controlPoints.append({40000, 0, 0});
  EXPECT_FALSE(GenerateBolt(ctx, p));  // 65537 nodes
}

TEST(NodeLimit, BranchesThatPassTheLimitGiveNoBolt) {
  // The main chain alone fits; its branches do not.
  GeneratorContext ctx;
  const BoltParameters alone = Params({{0, 0, 0}, {10000, 0, 0}}, 1.0, 0.3, 0, 0, 1, 1);
  const BoltPtr chain = GenerateBolt(ctx, alone);
  ASSERT_TRUE(chain);
  EXPECT_EQ(CountNodes(*chain), 32769);
  BoltParameters branched = alone;
  branched.Branches = 8;
  EXPECT_FALSE(GenerateBolt(ctx, branched));
}

TEST(Degenerate, NonFiniteTwistStillEnds) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double twist : {kNaN, inf, -inf}) {
    GeneratorContext ctx;
    const BoltPtr bolt = GenerateBolt(ctx, Params({{0, 0, 0}, {10, 0, 0}}, 1.0, twist, 4));
    if (bolt) {
      EXPECT_LE(CountNodes(*bolt), kMaxBoltNodes);
    }
  }
}

TEST(Degenerate, ABranchNodeAtTheBoltsEndIsLeftOut) {
  // Depth 0 over six pieces: budget 3, so nodes 1, 2 and 3 all get a branch; node 2 lies
  // exactly at the end and has no direction toward it.
  const Vector3 end{5, 0, 0};
  GeneratorContext ctx;
  const BoltPtr bolt =
      GenerateBolt(ctx, Params({{0, 0, 0}, {1, 1, 0}, end, {2, 2, 0}, {3, -1, 0}, {4, 1, 0}, end},
                               0.0, 0.3, 3, 1, 12, 13));
  ASSERT_TRUE(bolt);
  const auto nodes = Chain(*bolt);
  ASSERT_EQ(nodes.size(), 7u);
  EXPECT_NE(nodes[1]->branch, nullptr);
  EXPECT_EQ(nodes[2]->branch, nullptr);
  EXPECT_NE(nodes[3]->branch, nullptr);
  EXPECT_TRUE(AllFinite(*bolt));
  // The left-out branch still took its three end-point draws.
  EXPECT_EQ(ctx.shapeRandom.state(), StateAfter(12, 3 * 3));
}

TEST(Degenerate, ABranchNodeAtTheBoltsEndInLengthMode) {
  const Vector3 end{5, 0, 0};
  for (int seed = 1; seed <= 20; ++seed) {
    GeneratorContext ctx;
    // Every segment splits once: 12 pieces, budget 7; node 4 is the control point at the end.
    const BoltPtr bolt =
        GenerateBolt(ctx, Params({{0, 0, 0}, {1, 1, 0}, end, {2, 2, 0}, {3, -1, 0}, {4, 1, 0}, end},
                                 100.0, 0.3, 7, 0, seed, seed));
    ASSERT_TRUE(bolt);
    const auto nodes = Chain(*bolt);
    ASSERT_EQ(nodes.size(), 13u);
    ExpectNear(nodes[4]->position, end, 0);
    EXPECT_EQ(nodes[4]->branch, nullptr);
    EXPECT_EQ(BranchCount(*bolt), 6);
    EXPECT_TRUE(AllFinite(*bolt)) << seed;
  }
}

TEST(Degenerate, AZeroLengthSegmentPassesTheSplitToTheNextOne) {
  // Called on a chain N, E, F with N at E: N-E stays, and E-F is split in its place.
  for (int mode : {0, 1}) {
    NodeArena arena;
    BoltNode* n = arena.newNode({1, 1, 1});
    BoltNode* e = arena.newNode({1, 1, 1});
    BoltNode* f = arena.newNode({3, 1, 1});
    link(n, e);
    link(e, f);
    GeneratorContext ctx;
    BuildState state{ctx, arena};
    const int pieces =
        mode == 0 ? SubdivideByLength(state, n, 1.0, 0.3) : SubdivideByLevel(state, n, 2, 0.3);
    EXPECT_EQ(pieces, 2) << mode;  // E-F with half-length 1, or E-F at level 1
    EXPECT_EQ(n->next, e);
    EXPECT_EQ(arena.nodeCount(), 4);
    EXPECT_NE(e->next, f);
    EXPECT_EQ(e->next->next, f);
  }
}

TEST(Degenerate, BranchesHangFromTheChainsNodesInOrderAfterAZeroLengthPassOn) {
  // Halves this short have squared lengths that underflow to zero some levels down, so their
  // splits are passed on to the next piece, out of the order in which the nodes are made.
  // Such a bolt has points that are not finite too, so BuildBolt keeps it to look at.
  constexpr double kShort = 1e-158;
  for (const int seed : {3, 8, 21}) {
    GeneratorContext ctx;
    ctx.shapeRandom.nextUnit(seed);
    ctx.branchRandom.nextUnit(seed + 2);
    Bolt bolt;
    bolt.arena = std::make_unique<NodeArena>();
    BuildState built{ctx, *bolt.arena};
    PointList points;
    points.append({0, 0, 0});
    points.append({kShort, 0, 0});
    BuildBolt(built, bolt, points, 1, 12.0, 0.3, 2, seed + 2);
    ASSERT_FALSE(built.overflow);
    // The same chain split by hand gives the piece count, a second source the picks.
    GeneratorContext replay;
    replay.shapeRandom.nextUnit(seed);
    NodeArena arena;
    BoltNode* a = arena.newNode({0, 0, 0});
    link(a, arena.newNode({kShort, 0, 0}));
    BuildState state{replay, arena};
    const int f = SubdivideByLevel(state, a, 12, 0.3);
    const int g = int((f - 2) * 0.75);
    ASSERT_GE(g, 2);
    replay.branchRandom.nextUnit(seed + 2);
    std::vector<int> picks;
    PickDistinct(replay, 2, g, picks, (seed + 2) * f);
    const auto nodes = Chain(bolt);
    bool passedOn = false;  // a piece that was left unsplit for having no length
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
      passedOn =
          passedOn ||
          !(lengthOf(scale(subtract(nodes[i + 1]->position, nodes[i]->position), 0.5)) > 0.0);
    ASSERT_TRUE(passedOn) << seed;
    std::vector<bool> expected(nodes.size(), false);
    // A chosen node whose distance to the end squares to zero gets no branch.
    for (const int pick : picks)
      expected[std::size_t(pick) + 1] =
          squaredLength(subtract(bolt.tail->position, nodes[std::size_t(pick) + 1]->position)) >
          0.0;
    int branches = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(nodes[i]->branch != nullptr, expected[i]) << seed << " node " << i;
      branches += expected[i] ? 1 : 0;
    }
    EXPECT_GT(branches, 0) << seed;
  }
}

TEST(ScratchMatrix, EndsWithTheRotationOfTheLastSplit) {
  // Ten units split into 16 pieces: the last of the 15 splits puts node 15 between nodes 14
  // and 16, spun by the last of the 1 + 2 * 15 shape draws.
  GeneratorContext ctx;
  const BoltPtr bolt = GenerateBolt(ctx, TenUnits(0, 9));
  ASSERT_TRUE(bolt);
  const auto nodes = Chain(*bolt);
  ASSERT_EQ(nodes.size(), 17u);
  Matrix4x3 expected;
  expected.setRotation(normalize(scale(subtract(nodes[16]->position, nodes[14]->position), 0.5)),
                       kFullTurn * SeedValue(9, 31));
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(ctx.scratch.m[i][j], expected.m[i][j]) << i << j;

  // A split on its own leaves its rotation there too.
  NodeArena arena;
  BoltNode* a = arena.newNode({0, 0, 0});
  link(a, arena.newNode({0, 2, 0}));
  BuildState state{ctx, arena};
  const double u2 = SeedValue(9, 33);
  ASSERT_EQ(SubdivideByLength(state, a, 1.0, 0.3), 2);
  expected.setRotation({0, 1, 0}, kFullTurn * u2);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(ctx.scratch.m[i][j], expected.m[i][j]) << i << j;
}

}  // namespace
}  // namespace tq
