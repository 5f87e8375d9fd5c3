/*
 * Checks vector and 4-row, 3-column matrix arithmetic against values worked out by hand. Points
 * are treated as row vectors: rows 0 to 2 of a matrix hold the linear part, row 3 the translation,
 * and a product applies its left operand first. Results that go through rounding are compared
 * within a tolerance, while copied or whole-number results must match exactly. Where the sign of
 * zero matters, the tests look at the sign bit or the whole bit pattern, because ordinary equality
 * takes 0.0 and -0.0 as the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "matrix4x3.h"
#include "param_name.h"
#include "vector3.h"

namespace tq {
namespace {

// The cosine of this double is about 6e-17 instead of 0, so turns by it are compared within a
// tolerance.
constexpr double kQuarterTurn = std::numbers::pi / 2.0;

void ExpectNear(const Vector3& actual, const Vector3& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares without tolerance, though 0.0 and -0.0 still count as equal.
void ExpectSame(const Matrix4x3& actual, const Matrix4x3& expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(actual.m[i][j], expected.m[i][j]) << i << "," << j;
}

// An invertible matrix without symmetry, so swapped rows and columns show up. Its linear part has
// determinant 25, and its translation (5, -6, 7) differs in each component.
Matrix4x3 Sample() {
  Matrix4x3 a;
  a.setRows({2, 0, 1}, {1, 3, 0}, {0, 1, 4}, {5, -6, 7});
  return a;
}

TEST(VectorMath, ComponentOperations) {
  const Vector3 a = set(1, 2, 3);
  const Vector3 b = set(-4, 5, 0.5);
  ExpectNear(add(a, b), {-3, 7, 3.5});
  ExpectNear(subtract(a, b), {5, -3, 2.5});
  ExpectNear(scale(a, -2), {-2, -4, -6});
  EXPECT_DOUBLE_EQ(dot(a, b), -4 + 10 + 1.5);
  ExpectNear(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectNear(cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1});
  // By components this is (1 - 15, -12 - 0.5, 5 + 8) = (-14, -12.5, 13).
  ExpectNear(cross(a, b), {2 * 0.5 - 5 * 3, -4 * 3 - 1 * 0.5, 1 * 5 - (-4) * 2});
  EXPECT_DOUBLE_EQ(lengthOf({3, 4, 12}), 13.0);
}

TEST(VectorMath, NormalizeGivesUnitLengthAndZeroIsNotGuarded) {
  const Vector3 n = normalize({3, 4, 12});
  ExpectNear(n, {3.0 / 13, 4.0 / 13, 12.0 / 13});
  // A zero length makes each component 0/0, so callers must rule out the zero vector themselves.
  const Vector3 z = normalize({0, 0, 0});
  EXPECT_FALSE(std::isfinite(z.x));
  EXPECT_FALSE(std::isfinite(z.y));
  EXPECT_FALSE(std::isfinite(z.z));
}

// The signs of zero are listed apart because comparing expected with == would accept either zero.
struct PerpendicularCase {
  Vector3 v;
  Vector3 expected;
  bool negativeZero[3];  // which components of the result are -0.0
};

class PerpendicularTest : public testing::TestWithParam<PerpendicularCase> {};

TEST_P(PerpendicularTest, FollowsTheFirstNonZeroComponent) {
  const PerpendicularCase& c = GetParam();
  const Vector3 p = perpendicular(c.v);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p[i], c.expected[i]) << "component " << i;
    // The sign bit is also set for ordinary negative components, such as the -4 in {-4, 3, 0},
    // hence the second condition.
    EXPECT_EQ(std::signbit(p[i]), c.negativeZero[i] || c.expected[i] < 0) << "sign of " << i;
  }
  // Exact zero is reachable because the two products cancel: for {3, 4, 5}, -4 * 3 + 3 * 4 = 0.
  EXPECT_EQ(dot(p, c.v), 0.0);
}

// The first non-zero component i picks the plane: p[i] is minus the next component, p[next] is
// v[i], and the third stays 0. For {3, 4, 5} that gives {-4, 3, 0}; for {0, 0, 2} the next
// component after z wraps round to x, giving {2, 0, -0.0}. A vector of zeros gives zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, PerpendicularTest,
    testing::Values(PerpendicularCase{{1, 0, 0}, {-0.0, 1, 0}, {true, false, false}},
                    PerpendicularCase{{0, 5, 0}, {0, -0.0, 5}, {false, true, false}},
                    PerpendicularCase{{0, 0, 2}, {2, 0, -0.0}, {false, false, true}},
                    PerpendicularCase{{3, 4, 5}, {-4, 3, 0}, {false, false, false}},
                    PerpendicularCase{{0, 0, 0}, {0, 0, 0}, {false, false, false}},
                    // -0.0 counts as zero, so the scan moves on to z; p[z] = -(-0.0).
                    PerpendicularCase{{-0.0, -0.0, 3}, {3, 0, 0}, {false, false, false}}),
    [](const testing::TestParamInfo<PerpendicularCase>& test) {
      const Vector3& v = test.param.v;
      using tqtest::ParamName;
      // Test names may hold only letters, digits and underscores and must differ within the suite,
      // so the numbers go through ParamName.
      return ParamName(v.x) + "_" + ParamName(v.y) + "_" + ParamName(v.z);
    });

TEST(MatrixMath, IdentityAndFill) {
  Matrix4x3 a = Sample();
  a.setIdentity();
  ExpectSame(a, identityMatrix());
  EXPECT_EQ(a.m[0][0], 1.0);
  EXPECT_EQ(a.m[3][2], 0.0);
  a.fill(2.5);
  for (const auto& row : a.m)
    for (double e : row) EXPECT_EQ(e, 2.5);
}

TEST(MatrixMath, MultiplyWithIdentityReturnsTheOtherOperand) {
  ExpectSame(multiply(Sample(), identityMatrix()), Sample());
  ExpectSame(multiply(identityMatrix(), Sample()), Sample());
}

TEST(MatrixMath, ProductAppliesTheLeftOperandFirst) {
  Matrix4x3 a = identityMatrix();
  translate(a, {1, 2, 3});
  Matrix4x3 b = identityMatrix();
  scale(b, 2, 2, 2);
  // Translate then scale: (0,0,0) -> (1,2,3) -> (2,4,6).
  ExpectNear(transformPoint({0, 0, 0}, multiply(a, b)), {2, 4, 6});
  // In the other order the scaling leaves the origin where it is and the translation then acts
  // unscaled.
  ExpectNear(transformPoint({0, 0, 0}, multiply(b, a)), {1, 2, 3});
}

TEST(MatrixMath, QuarterTurnAboutZTurnsXIntoY) {
  Matrix4x3 a = identityMatrix();
  rotate(a, {0, 0, 1}, kQuarterTurn);
  ExpectNear(transformPoint({1, 0, 0}, a), {0, 1, 0});
  Matrix4x3 b = identityMatrix();
  // The sine comes before the cosine. Passing exact values avoids the rounding of kQuarterTurn, so
  // the result can be compared exactly.
  rotateSinCos(b, {0, 0, 1}, 1.0, 0.0);
  ExpectSame(b, [] {
    Matrix4x3 r;
    r.setRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0});
    return r;
  }());
}

TEST(MatrixMath, RotationAboutAnOffAxisDirection) {
  // A third of a turn about the diagonal cycles the axes x -> y -> z.
  const Vector3 axis = normalize({1, 1, 1});
  Matrix4x3 a = identityMatrix();
  rotate(a, axis, 2.0 * std::numbers::pi / 3.0);
  ExpectNear(transformPoint({1, 0, 0}, a), {0, 1, 0});
  ExpectNear(transformPoint({0, 1, 0}, a), {0, 0, 1});
}

// The generator and the tube builder build rotations in place instead of composing them onto
// the identity; their files stay the same only if every transformed point is the same to the
// bit, the sign of zero included.
TEST(MatrixMath, RotationBuiltInPlaceTransformsLikeOneComposedOntoTheIdentity) {
  const Vector3 axes[] = {
      {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, normalize({1, 1, 1}), normalize({-2, 0.5, 3})};
  const double angles[] = {0.0, 0.3, kQuarterTurn, std::numbers::pi, 5.9, -1.1};
  const Vector3 points[] = {{0, 0, 0}, {-0.0, 0, -0.0}, {1, 0, 0}, {0, -0.0, 2}, {0.2, -3, 4}};
  // Comparing bit patterns tells 0.0 from -0.0, which EXPECT_EQ on the doubles would not.
  auto bits = [](double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
  };
  for (const Vector3& axis : axes) {
    for (const double angle : angles) {
      Matrix4x3 composed = identityMatrix();
      rotate(composed, axis, angle);
      Matrix4x3 built;
      built.fill(7.0);  // every entry is written
      built.setRotation(axis, angle);
      for (const Vector3& p : points) {
        const Vector3 a = transformPoint(p, built);
        const Vector3 b = transformPoint(p, composed);
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(bits(a[k]), bits(b[k]))
              << "axis " << axis.x << "," << axis.y << "," << axis.z << " angle " << angle
              << " point " << p.x << "," << p.y << "," << p.z << " component " << k;
      }
    }
  }
}

TEST(MatrixMath, ComposingOperationsActInTheOrderAdded) {
  // (1,0,0) turns to (0,1,0) and then moves to (1,1,0).
  Matrix4x3 rotateFirst = identityMatrix();
  rotate(rotateFirst, {0, 0, 1}, kQuarterTurn);
  translate(rotateFirst, {1, 0, 0});
  ExpectNear(transformPoint({1, 0, 0}, rotateFirst), {1, 1, 0});

  // The same two steps swapped: (1,0,0) moves to (2,0,0), which then turns to (0,2,0).
  Matrix4x3 translateFirst = identityMatrix();
  translate(translateFirst, {1, 0, 0});
  rotate(translateFirst, {0, 0, 1}, kQuarterTurn);
  ExpectNear(transformPoint({1, 0, 0}, translateFirst), {0, 2, 0});

  // (1,1,1) scales to (2,3,4) and then moves to (3,4,5); the translation itself is not scaled.
  Matrix4x3 scaled = identityMatrix();
  scale(scaled, 2, 3, 4);
  translate(scaled, {1, 1, 1});
  ExpectNear(transformPoint({1, 1, 1}, scaled), {3, 4, 5});
}

TEST(MatrixMath, DeterminantCofactorsAndTranspose) {
  const Matrix4x3 a = Sample();
  EXPECT_DOUBLE_EQ(determinant(a), 2 * (12 - 0) - 0 * (4 - 0) + 1 * (1 - 0));

  const Matrix4x3 c = cofactors(a);
  // Signed minors in their own places, not transposed. Entry [0][1], for example, is -(1 * 4 - 0 *
  // 0) = -4.
  const double expected[3][3] = {{12, -4, 1}, {1, 8, -2}, {-3, 1, 6}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(c.m[i][j], expected[i][j]) << i << "," << j;

  const Matrix4x3 t = transpose(a);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(t.m[i][j], a.m[j][i]);
  // Neither operation works on the translation; both carry row 3 over from the input.
  for (const Matrix4x3& m : {c, t}) {
    EXPECT_EQ(m.m[3][0], 5.0);
    EXPECT_EQ(m.m[3][1], -6.0);
    EXPECT_EQ(m.m[3][2], 7.0);
  }
}

// The copied translation is neither negated nor transformed, so the result does not undo a matrix
// that also translates.
TEST(MatrixMath, InverseInvertsTheLinearPartAndCopiesTheTranslation) {
  const Matrix4x3 a = Sample();
  const Matrix4x3 inv = inverse(a);
  EXPECT_EQ(inv.m[3][0], 5.0);
  EXPECT_EQ(inv.m[3][1], -6.0);
  EXPECT_EQ(inv.m[3][2], 7.0);
  // Both translation rows are cleared first; otherwise the product would contain the copied
  // translation and could not be the identity.
  Matrix4x3 linear = a;
  linear.setRows(a.row(0), a.row(1), a.row(2), {0, 0, 0});
  Matrix4x3 linearInverse = inv;
  linearInverse.setRows(inv.row(0), inv.row(1), inv.row(2), {0, 0, 0});
  const Matrix4x3 product = multiply(linear, linearInverse);
  const Matrix4x3 identity = identityMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product.m[i][j], identity.m[i][j], 1e-12);
}

TEST(MatrixMath, InverseOfASingularMatrixIsNotGuarded) {
  Matrix4x3 a;
  // Row 1 is twice row 0, and with such small whole numbers the determinant comes out as exactly
  // 0.
  a.setRows({1, 2, 3}, {2, 4, 6}, {0, 0, 1}, {0, 0, 0});
  EXPECT_EQ(determinant(a), 0.0);
  const Matrix4x3 inv = inverse(a);
  bool anyNonFinite = false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) anyNonFinite = anyNonFinite || !std::isfinite(inv.m[i][j]);
  // Dividing by that determinant leaves infinities or NaNs, so a caller has to test the
  // determinant before it relies on an inverse.
  EXPECT_TRUE(anyNonFinite);
}

TEST(MatrixMath, TransformAllChangesOnlyTheCountedPoints) {
  PointList list;
  list.append({1, 0, 0});
  list.append({0, 1, 0});
  Matrix4x3 a = identityMatrix();
  translate(a, {0, 0, 5});
  // The points are changed in place, and the list keeps its length.
  transformAll(list, a);
  EXPECT_EQ(list.count(), 2);
  ExpectNear(list.get(0), {1, 0, 5});
  ExpectNear(list.get(1), {0, 1, 5});
}

}  // namespace
}  // namespace tq
