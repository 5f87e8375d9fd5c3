/*
 * Checks BuildTube, which sweeps a ring of points along a chain, joins neighbouring rings with
 * quads and closes the ends with caps. The fake mesh records each call, so the tests can compare
 * point positions, index lists, call order and the returned point count. Early tests cover ring
 * shape, radius and tilt on simple chains, and later ones cover degenerate chains, bad radii and
 * size limits. The last test compares the result with MatrixSweep, a separate step-by-step
 * calculation of the same tube.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fake_modeler_host.h"
#include "matrix4x3.h"
#include "tube_builder.h"

namespace {

using tq::Vector3;
using tqtest::FakeModelerHost;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

tq::PointList chainOf(const std::vector<Vector3>& points) {
  tq::PointList list;
  for (const Vector3& p : points) list.append(p);
  return list;
}

double distance(const Vector3& a, const Vector3& b) {
  return std::sqrt(tq::squaredLength(tq::subtract(a, b)));
}

// Ring k of a tube with the given number of sides, as offsets from its centre.
std::vector<Vector3> ringOffsets(const FakeModelerHost& host, int k, int sides,
                                 const Vector3& centre) {
  // Rings are stored one after another, so ring 2 of a six-sided tube is points 12 to 17. A
  // missing ring makes at() throw instead of reading past the end.
  std::vector<Vector3> out;
  for (int i = 0; i < sides; ++i)
    out.push_back(tq::subtract(host.added.at(std::size_t(k * sides + i)), centre));
  return out;
}

TEST(BuildTube, TwoPointTubeHasTwoRingsFourQuadsAndBothCaps) {
  FakeModelerHost host;
  const auto chain = chainOf({{0, 0, 0}, {0, 0, 5}});
  EXPECT_EQ(tq::BuildTube(host.mesh(), chain, 4, 1.0, 1.0), 8);

  ASSERT_EQ(host.added.size(), 8u);
  // Ring, start cap, ring, quads, end cap: the start cap is added as soon as its own ring exists,
  // and the quads only once both of their rings do.
  EXPECT_EQ(host.callOrder, "ppppPppppQQQQP");
  ASSERT_EQ(host.polygons.size(), 2u);
  // The start cap runs backwards and the end cap forwards, so that the two face opposite ways.
  EXPECT_EQ(host.polygons[0], (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(host.polygons[1], (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(host.nullSurfaces, 2);
  ASSERT_EQ(host.quads.size(), 4u);
  EXPECT_EQ(host.quads[0], (std::array<int, 4>{0, 1, 5, 4}));
  EXPECT_EQ(host.quads[1], (std::array<int, 4>{1, 2, 6, 5}));
  EXPECT_EQ(host.quads[2], (std::array<int, 4>{2, 3, 7, 6}));
  // The closing quad begins on the new ring. Continuing the pattern above would give {3, 0, 4, 7},
  // which is the same cycle of corners with a different start.
  EXPECT_EQ(host.quads[3], (std::array<int, 4>{4, 7, 3, 0}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(distance(host.added[std::size_t(i)], {0, 0, 0}), 1.0, 1e-12);
    EXPECT_NEAR(host.added[std::size_t(i)].z, 0.0, 1e-12);
    EXPECT_NEAR(host.added[std::size_t(i + 4)].z, 5.0, 1e-12);
  }
}

TEST(BuildTube, TwoSidesMakeARibbonWithoutCaps) {
  FakeModelerHost host;
  const auto chain = chainOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(tq::BuildTube(host.mesh(), chain, 2, 0.5, 0.5), 6);
  // Two points per ring allow one quad per segment. A closing quad would cover the same four
  // corners again, and a cap would have only two vertices.
  EXPECT_EQ(host.callOrder, "ppppQppQ");
  EXPECT_TRUE(host.polygons.empty());
  ASSERT_EQ(host.quads.size(), 2u);
  EXPECT_EQ(host.quads[0], (std::array<int, 4>{0, 1, 3, 2}));
  EXPECT_EQ(host.quads[1], (std::array<int, 4>{2, 3, 5, 4}));
  EXPECT_NEAR(distance(host.added[0], host.added[1]), 1.0, 1e-12);  // width 2 x radius
}

TEST(BuildTube, ThreeSidesAddCaps) {
  FakeModelerHost host;
  const auto chain = chainOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(tq::BuildTube(host.mesh(), chain, 3, 1.0, 1.0), 9);
  ASSERT_EQ(host.polygons.size(), 2u);
  EXPECT_EQ(host.polygons[0], (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(host.polygons[1], (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(host.quads.size(), 6u);
}

TEST(BuildTube, RadiusRunsLinearlyFromStartToEnd) {
  // Ring k of 5 should have radius r0 + (r1 - r0) * k / 4, so going from 2 to 0 gives 1.5 at k =
  // 1. The case that starts at 0 matters because a ring of radius zero cannot be scaled up into
  // the next one.
  struct Case {
    double r0, r1;
    std::vector<double> radii;
  };
  for (const Case& c :
       {Case{2.0, 0.0, {2.0, 1.5, 1.0, 0.5, 0.0}}, Case{0.0, 2.0, {0.0, 0.5, 1.0, 1.5, 2.0}},
        Case{1.0, 3.0, {1.0, 1.5, 2.0, 2.5, 3.0}}}) {
    FakeModelerHost host;
    const auto chain = chainOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(tq::BuildTube(host.mesh(), chain, 6, c.r0, c.r1), 30);
    for (int k = 0; k < 5; ++k)
      for (const Vector3& o : ringOffsets(host, k, 6, chain.get(k)))
        EXPECT_NEAR(std::sqrt(tq::squaredLength(o)), c.radii[std::size_t(k)], 1e-12)
            << c.r0 << " to " << c.r1 << ", ring " << k;
  }
}

TEST(BuildTube, StraightChainKeepsEveryRingParallelToTheFirst) {
  FakeModelerHost host;
  // The spacing is uneven (2, 1 and 4), so the offsets must not depend on segment length. Matching
  // x and z also rules out any twist about the axis.
  const auto chain = chainOf({{0, 0, 0}, {0, 2, 0}, {0, 3, 0}, {0, 7, 0}});
  tq::BuildTube(host.mesh(), chain, 5, 1.0, 1.0);
  const auto first = ringOffsets(host, 0, 5, chain.get(0));
  for (int k = 1; k < 4; ++k) {
    const auto ring = ringOffsets(host, k, 5, chain.get(k));
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(ring[std::size_t(i)].x, first[std::size_t(i)].x, 1e-12);
      EXPECT_NEAR(ring[std::size_t(i)].y, 0.0, 1e-12);
      EXPECT_NEAR(ring[std::size_t(i)].z, first[std::size_t(i)].z, 1e-12);
    }
  }
}

TEST(BuildTube, RingsHalveEveryBendAndTheLastIsSquareToTheEnd) {
  // Equal radii and a widening tube must both keep the tilt, since scaling a ring about its centre
  // does not turn its plane.
  for (double r0 : {1.0, 0.5}) {
    SCOPED_TRACE(r0);
    FakeModelerHost host;
    const auto chain = chainOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 2}});
    ASSERT_EQ(tq::BuildTube(host.mesh(), chain, 8, r0, 1.0), 32);
    // A ring at a bend is perpendicular to the sum of the two unit directions. For the turn from X
    // to Y that is (1, 1, 0) normalized; index k - 1 belongs to ring k.
    const Vector3 halves[] = {tq::normalize({1, 1, 0}), tq::normalize({0, 1, 1})};
    for (int k = 1; k <= 2; ++k)
      for (const Vector3& o : ringOffsets(host, k, 8, chain.get(k)))
        EXPECT_NEAR(tq::dot(o, halves[k - 1]), 0.0, 1e-12) << "ring " << k;
    for (const Vector3& o : ringOffsets(host, 3, 8, chain.get(3))) {
      EXPECT_NEAR(o.z, 0.0, 1e-12);
      EXPECT_NEAR(std::sqrt(tq::squaredLength(o)), 1.0, 1e-12);
    }
  }
}

TEST(BuildTube, ChainWhoseFirstTwoPointsCoincideAddsNothing) {
  FakeModelerHost host;
  // Coincident first points give no starting direction, so the tube is refused even though a
  // usable point follows.
  EXPECT_EQ(tq::BuildTube(host.mesh(), chainOf({{1, 1, 1}, {1, 1, 1}, {2, 2, 2}}), 4, 1, 1), 0);
  EXPECT_EQ(tq::BuildTube(host.mesh(), chainOf({{1, 1, 1}}), 4, 1, 1), 0);
  EXPECT_TRUE(host.callOrder.empty());
}

struct Awkward {
  const char* name;
  std::vector<Vector3> chain;
  double r0, r1;
  // The number of rings expected, which is smaller than the number of chain points when repeated
  // or unusable points are skipped.
  int rings;
  Vector3 end;  // where the last ring lies
};

class AwkwardChainTest : public ::testing::TestWithParam<Awkward> {};

TEST_P(AwkwardChainTest, StaysOnTheChainWithFiniteCoordinates) {
  const Awkward& c = GetParam();
  FakeModelerHost host;
  const int sides = 6;
  EXPECT_EQ(tq::BuildTube(host.mesh(), chainOf(c.chain), sides, c.r0, c.r1), sides * c.rings);
  ASSERT_EQ(host.added.size(), std::size_t(sides * c.rings));
  for (const Vector3& p : host.added)
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_EQ(host.badIds, 0);
  // Counted from the rings actually made, so a skipped point must not leave a gap or an extra band
  // of quads.
  EXPECT_EQ(host.quads.size(), std::size_t(sides * (c.rings - 1)));
  EXPECT_EQ(host.polygons.size(), 2u);
  // The end radius must be reached at the last ring even when points were skipped; fabs covers the
  // case with negative radii.
  for (const Vector3& o : ringOffsets(host, c.rings - 1, sides, c.end))
    EXPECT_NEAR(std::sqrt(tq::squaredLength(o)), std::fabs(c.r1), 1e-9);
}

const Vector3 kA = {0.1, 0.2, 0.3};
// This equals -6 * kA apart from rounding, so the chain reverses along a slanted line. The two
// unit directions may then miss being exact opposites by a tiny amount, which is hard on acos and
// on a normalized cross product.
const Vector3 kB = {0.1 - 0.7, 0.2 - 1.4, 0.3 - 2.1};

// Each case's name becomes part of its test name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, AwkwardChainTest,
    ::testing::Values(
        Awkward{
            "RepeatedInnerPoint", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}}, 1, 1, 3, {2, 1, 0}},
        Awkward{"RepeatedLastPoint",
                {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 1, 0}},
                1,
                0.5,
                3,
                {2, 1, 0}},
        Awkward{"ConeOfTwoPoints", {{0, 0, 0}, {0, 3, 0}}, 0, 2, 2, {0, 3, 0}},
        Awkward{
            "ConeWithRepeatedSecondSegment", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0, 2, 2, {1, 0, 0}},
        Awkward{"ConeWithRepeatedThenMore",
                {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}},
                0,
                2,
                3,
                {1, 1, 0}},
        Awkward{
            "TurnsBackOnItself", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, 1, 1, 4, {0, 1, 0}},
        Awkward{"ConeTurningBack", {{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}, 0, 1, 3, {-1, 0, 0}},
        Awkward{"TurnsBackAtAnAngle", {{0, 0, 0}, kA, kB}, 1, 1, 3, kB},
        Awkward{"PointThatIsNotANumber",
                {{0, 0, 0}, {1, 0, 0}, {kNaN, 0, 0}, {2, 0, 0}},
                1,
                1,
                3,
                {2, 0, 0}},
        Awkward{"NegativeRadii", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, -1, -2, 3, {1, 1, 0}},
        Awkward{"StartRadiusNotANumber", {{0, 0, 0}, {1, 0, 0}}, kNaN, 1, 2, {1, 0, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(BuildTube, NegativeRadiiAreUsedByTheirMagnitude) {
  const auto chain = chainOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {3, 1, 1}});
  std::vector<Vector3> positive, negative;
  {
    FakeModelerHost host;
    tq::BuildTube(host.mesh(), chain, 5, 2.0, 0.5);
    positive = host.added;
  }
  {
    FakeModelerHost host;
    tq::BuildTube(host.mesh(), chain, 5, -2.0, -0.5);
    negative = host.added;
  }
  ASSERT_EQ(positive.size(), negative.size());
  // Exact equality is intended: once the signs are dropped, both tubes go through the same
  // arithmetic.
  for (std::size_t i = 0; i < positive.size(); ++i) {
    EXPECT_EQ(positive[i].x, negative[i].x);
    EXPECT_EQ(positive[i].y, negative[i].y);
    EXPECT_EQ(positive[i].z, negative[i].z);
  }
}

TEST(BuildTube, NothingForTooFewSidesOrNoRadius) {
  FakeModelerHost host;
  const auto chain = chainOf({{0, 0, 0}, {1, 0, 0}});
  for (int sides : {1, 0, -4}) EXPECT_EQ(tq::BuildTube(host.mesh(), chain, sides, 1, 1), 0);
  // Negative zero counts as zero. One usable radius is enough to build a tube, as
  // StartRadiusNotANumber shows; only two unusable ones give nothing.
  EXPECT_EQ(tq::BuildTube(host.mesh(), chain, 4, 0.0, -0.0), 0);
  EXPECT_EQ(tq::BuildTube(host.mesh(), chain, 4, kNaN, kNaN), 0);
  EXPECT_TRUE(host.callOrder.empty());
}

TEST(BuildTube, TubesBeyondTheBudgetAddNothingAndReportTheirSize) {
  const auto chain = chainOf({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
  struct Case {
    std::int32_t sides;
    std::int64_t budget;
    std::int64_t points;
    bool added;
  };
  // The chain has three rings, so each size is 3 * sides. The 70000-sided tube is refused under
  // the largest possible budget, so a limit other than the budget applies there. The last two
  // cases fix the boundary: 12 points fail a budget of 11 and fit a budget of 12.
  for (const Case& c : {Case{1000000, tq::kMaxKeptPoints, 3000000, false},
                        Case{40000, tq::kMaxKeptPoints, 120000, false},
                        Case{70000, std::numeric_limits<std::int64_t>::max(), 210000, false},
                        Case{4, 11, 12, false}, Case{4, 12, 12, true}}) {
    FakeModelerHost host;
    EXPECT_EQ(tq::BuildTube(host.mesh(), chain, c.sides, 1, 1, c.budget), c.points) << c.sides;
    // It is all or nothing; a refused tube must not leave some of its points in the mesh.
    EXPECT_EQ(host.added.size(), c.added ? std::size_t(c.points) : 0u) << c.sides;
  }
}

}  // namespace

namespace {

// With a zero start radius the cone's ring at the second point halves the bend there, and the
// other half of that bend is never added: the last ring stays turned back by it.
TEST(BuildTube, ConeStartLeavesLaterRingsTurnedBackByHalfTheFirstBend) {
  FakeModelerHost host;
  const int sides = 4;
  // A right-angle bend at the second point, then a straight run along +Y.
  const auto chain = chainOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}});
  // Four rings of four points, with radii 0, 1, 2 and 3. The second ring lies square to (1, 1, 0),
  // and the straight run after it adds no further turn.
  EXPECT_EQ(tq::BuildTube(host.mesh(), chain, sides, 0.0, 3.0), 16);
  const std::vector<Vector3> last = ringOffsets(host, 3, sides, {1, 2, 0});
  // The ring's normal, from two of its diameters.
  const Vector3 normal =
      tq::normalize(tq::cross(tq::subtract(last[0], last[2]), tq::subtract(last[1], last[3])));
  // Perpendicular to the last segment would give 1; turned back by 45 degrees gives cos 45.
  EXPECT_NEAR(std::fabs(tq::dot(normal, {0, 1, 0})), std::sqrt(0.5), 1e-9);
  for (const Vector3& v : last) EXPECT_NEAR(tq::lengthOf(v), 3.0, 1e-9);
}

}  // namespace

namespace {

// The sweep written out step by step with the matrix operations, the ring carried as points
// and moved by one matrix per chain point: what the frame-based builder must match up to
// rounding, for chains without repeated points or reversals.
struct SweepCalls {
  std::vector<Vector3> points;
  std::vector<std::vector<int>> polygons;
  std::vector<std::array<int, 4>> quads;
  std::string order;
};

SweepCalls MatrixSweep(const std::vector<Vector3>& P, int N, double r0, double r1) {
  SweepCalls out;
  const int g = int(P.size()) - 1;
  // The full turn is a decimal approximation of 2 * pi, slightly too large. Five sides give a step
  // of about 1.2566, or 72 degrees.
  const double theta = 6.283185308 / N;
  std::vector<Vector3> ring(static_cast<std::size_t>(N));
  std::vector<int> A(static_cast<std::size_t>(N)), B(A);
  auto addRing = [&](std::vector<int>& ids) {
    for (int i = 0; i < N; ++i) {
      out.points.push_back(ring[std::size_t(i)]);
      out.order += 'p';
      ids[std::size_t(i)] = int(out.points.size()) - 1;
    }
  };
  // Needs the previous ring's ids in A and the new ones in B. Copying B to A at the end prepares
  // the next segment and leaves B intact, which the end cap relies on.
  auto join = [&] {
    for (int i = 0; i + 1 < N; ++i) {
      out.quads.push_back(
          {A[std::size_t(i)], A[std::size_t(i + 1)], B[std::size_t(i + 1)], B[std::size_t(i)]});
      out.order += 'Q';
    }
    if (N >= 3) {
      out.quads.push_back({B[0], B[std::size_t(N - 1)], A[std::size_t(N - 1)], A[0]});
      out.order += 'Q';
    }
    A = B;
  };
  // Point 0 is centre + v and each later point is the previous one turned by theta about the axis
  // through the centre. v must be perpendicular to the axis, or the points would not lie in a ring
  // of radius |v| around the centre.
  auto placeRing = [&](const Vector3& centre, const Vector3& axis, const Vector3& v) {
    tq::Matrix4x3 m;
    m.setIdentity();
    tq::translate(m, tq::scale(centre, -1.0));
    tq::rotate(m, axis, theta);
    tq::translate(m, centre);
    ring[0] = tq::add(centre, v);
    for (int i = 1; i < N; ++i)
      ring[std::size_t(i)] = tq::transformPoint(ring[std::size_t(i - 1)], m);
  };

  Vector3 s = tq::normalize(tq::subtract(P[1], P[0]));
  placeRing(P[0], s, tq::scale(tq::normalize(tq::perpendicular(s)), r0));
  addRing(A);
  // B is only scratch space here: it holds the reversed ids for the start cap, 3, 2, 1, 0 for four
  // sides, and the next addRing overwrites it.
  for (int i = 0; i < N; ++i) B[std::size_t(N - 1 - i)] = A[std::size_t(i)];
  if (N >= 3) {
    out.polygons.push_back(B);
    out.order += 'P';
  }

  // j is the chain point that receives the next ring and f counts the segments against g; both
  // advance together. rho is the current radius, q the factor to the next one, and hPrev the half
  // bend still owed by the last ring.
  int f = 1, j = 1;
  double rho = r0, q = 0.0, hPrev = 0.0;
  Vector3 prevAxis{1, 0, 0};
  if (r0 != 0.0) {
    // The ratio of the second radius to the first. For r0 = 2, r1 = 0.25 and g = 5 it is (2 -
    // 0.35) / 2 = 0.825, giving 1.65.
    q = (r0 - (r0 - r1) / g) / r0;
  } else {
    // All points of a zero-radius ring coincide, so no scaling can open it. The second ring is
    // built afresh at P[1] with radius r1 / g, in the plane that halves the bend. This reads P[2],
    // so a cone needs at least three chain points here.
    const double step = r1 / g;
    const Vector3 D = tq::normalize(tq::subtract(P[2], P[1]));
    const Vector3 b = tq::normalize(tq::add(D, s));
    s = D;
    placeRing(P[1], b, tq::scale(tq::normalize(tq::perpendicular(b)), step));
    addRing(B);
    join();
    // The next radius is two steps, twice the current one, hence q = 2. With three chain points f
    // already equals g, the loop is skipped and the final ring takes this factor.
    f = 2, rho = step, q = 2.0, j = 2;
  }
  while (f < g) {
    const Vector3 D = tq::normalize(tq::subtract(P[std::size_t(j + 1)], P[std::size_t(j)]));
    double angle = 0.0;
    Vector3 axis{1, 0, 0};
    // For a straight continuation the cross product has no direction to normalize, and rounding
    // can push the dot product just above 1, outside the domain of acos. The angle then stays 0
    // and no rotation is applied.
    if (tq::dot(s, D) < 1.0) {
      angle = std::acos(tq::dot(s, D));
      axis = tq::normalize(tq::cross(s, D));
    }
    const double h = angle * 0.5;
    tq::Matrix4x3 m;
    m.setIdentity();
    tq::translate(m, tq::scale(P[std::size_t(j - 1)], -1.0));
    tq::scale(m, q, q, q);
    // The matrix has already taken the old q, so rho can move on to this ring's radius and q be
    // replaced for the next. Since f - g is negative, the radius moves by the remaining difference
    // over the segments left: from 1.65 towards 0.25 with four left is -0.35, so q = 1.30 / 1.65.
    rho *= q;
    q = (rho + (rho - r1) / (f - g)) / rho;
    // The order matters: the first turn completes the previous bend and makes the ring square to
    // the incoming segment, and the second tilts it halfway into the new one. A right-angle bend
    // is thus applied as 45 degrees here and 45 at the next ring.
    if (hPrev != 0.0) tq::rotate(m, prevAxis, hPrev);
    if (h != 0.0) tq::rotate(m, axis, h);
    tq::translate(m, P[std::size_t(j)]);
    prevAxis = axis;
    hPrev = h;
    for (Vector3& p : ring) p = tq::transformPoint(p, m);
    addRing(B);
    join();
    s = D;
    ++f;
    ++j;
  }
  // The last point has no bend of its own, so only the owed half turn is applied and the ring ends
  // square to the last segment. A two-point chain comes straight here with q = r1 / r0.
  tq::Matrix4x3 m;
  m.setIdentity();
  tq::translate(m, tq::scale(P[std::size_t(j - 1)], -1.0));
  tq::scale(m, q, q, q);
  if (hPrev != 0.0) tq::rotate(m, prevAxis, hPrev);
  tq::translate(m, P[std::size_t(j)]);
  for (Vector3& p : ring) p = tq::transformPoint(p, m);
  addRing(B);
  join();
  if (N >= 3) {
    out.polygons.push_back(B);
    out.order += 'P';
  }
  return out;
}

TEST(BuildTube, PlacesEveryRingAsTheMatrixSweepDoes) {
  struct Case {
    const char* name;
    std::vector<Vector3> chain;
    int sides;
    double r0, r1;
  };
  const std::vector<Vector3> zigzag = {{0, 0, 0}, {1, 0.2, 0},   {1.5, 1, 0.3},
                                       {1, 2, 1}, {2, 2.5, 0.5}, {3, 2, -1}};
  // The cases reach different branches of the sweep: Ribbon has no caps or closing quads, ToAPoint
  // ends with a factor of about 0, ShortCone skips the loop, and StraightRun has a joint with no
  // bend.
  const Case cases[] = {
      {"TwoPoints", {{1, 2, 3}, {2, 4, 1}}, 4, 1.0, 1.0},
      {"Taper", zigzag, 5, 2.0, 0.25},
      {"Widening", zigzag, 3, 0.5, 1.5},
      {"ToAPoint", zigzag, 6, 1.0, 0.0},
      {"Cone", zigzag, 7, 0.0, 1.0},
      {"ShortCone", {{0, 0, 0}, {0, 0, 2}, {1, 0, 3}}, 4, 0.0, 2.0},
      {"Ribbon", zigzag, 2, 0.5, 0.5},
      {"StraightRun", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 3, 0}}, 4, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeModelerHost host;
    const auto got = tq::BuildTube(host.mesh(), chainOf(c.chain), c.sides, c.r0, c.r1);
    const SweepCalls want = MatrixSweep(c.chain, c.sides, c.r0, c.r1);
    EXPECT_EQ(got, std::int64_t(want.points.size()));
    EXPECT_EQ(host.callOrder, want.order);
    ASSERT_EQ(host.added.size(), want.points.size());
    // Positions may differ by rounding, since the two calculations take different routes, but the
    // call order and the index lists must agree exactly.
    for (std::size_t i = 0; i < want.points.size(); ++i)
      EXPECT_NEAR(distance(host.added[i], want.points[i]), 0.0, 1e-9) << "point " << i;
    EXPECT_EQ(host.polygons, want.polygons);
    EXPECT_EQ(host.quads, want.quads);
  }
}

}  // namespace
