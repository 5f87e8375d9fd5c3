// Keyframed motion and the axes of a rotation, checked against hand-worked poses.
#include <gtest/gtest.h>

#include <cmath>

#include "item_motion.h"
#include "item_placement.h"
#include "matrix4x3.h"

namespace tqtest {
namespace {

using tq::Vector3;
using tqhost::AxesOf;
using tqhost::Keyframe;
using tqhost::SampleMotion;

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-12) << what;
  EXPECT_NEAR(a.y, b.y, 1e-12) << what;
  EXPECT_NEAR(a.z, b.z, 1e-12) << what;
}

Keyframe Key(double frame, Vector3 p, double h = 0, double pi = 0, double b = 0) {
  Keyframe k;
  k.frame = frame;
  k.position = p;
  k.heading = h;
  k.pitch = pi;
  k.bank = b;
  return k;
}

TEST(ItemMotion, LinearBetweenKeysAndHeldOutside) {
  const std::vector<Keyframe> keys = {Key(10, {0, 0, 0}, 0, 0, 0),
                                      Key(20, {10, -20, 4}, 90, 10, -30),
                                      Key(40, {10, 0, 4}, 90, 10, -30)};
  EXPECT_EQ(SampleMotion(keys, -5).position.x, 0.0);
  EXPECT_EQ(SampleMotion(keys, 10).position.x, 0.0);
  const tqhost::Pose mid = SampleMotion(keys, 12.5);
  EXPECT_DOUBLE_EQ(mid.position.x, 2.5);
  EXPECT_DOUBLE_EQ(mid.position.y, -5.0);
  EXPECT_DOUBLE_EQ(mid.position.z, 1.0);
  EXPECT_DOUBLE_EQ(mid.heading, 22.5);
  EXPECT_DOUBLE_EQ(mid.pitch, 2.5);
  EXPECT_DOUBLE_EQ(mid.bank, -7.5);
  EXPECT_DOUBLE_EQ(SampleMotion(keys, 20).position.y, -20.0);
  EXPECT_DOUBLE_EQ(SampleMotion(keys, 30).position.y, -10.0);
  EXPECT_EQ(SampleMotion(keys, 1e9).position.y, 0.0);
  EXPECT_EQ(SampleMotion(keys, std::nan("")).position.x, 0.0);  // no key, no crash: the first
  EXPECT_EQ(SampleMotion({}, 3).position.z, 0.0);
  EXPECT_EQ(SampleMotion({Key(5, {1, 2, 3}, 4)}, 0).heading, 4.0);
}

TEST(ItemMotion, AxesOfSingleTurnsFollowTheHostConvention) {
  const struct {
    double h, p, b;
    Vector3 right, up, forward;
  } cases[] = {
      {0, 0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {90, 0, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // heading turns forward toward +X
      {0, 90, 0, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch turns the nose down
      {0, 0, 90, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  // bank turns right up
      {180, 0, 0, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    const tqhost::Axes a = AxesOf(c.h, c.p, c.b);
    ExpectNear(a.right, c.right, "right");
    ExpectNear(a.up, c.up, "up");
    ExpectNear(a.forward, c.forward, "forward");
  }
}

TEST(ItemMotion, BankThenPitchThenHeading) {
  // Heading 90 after pitch 90: the nose points down whatever the heading, and the up vector,
  // which pitch turned to +Z, is turned by the heading to +X.
  const tqhost::Axes a = AxesOf(90, 90, 0);
  ExpectNear(a.forward, {0, -1, 0}, "forward");
  ExpectNear(a.up, {1, 0, 0}, "up");
  ExpectNear(a.right, {0, 0, -1}, "right");
  // Bank 90 then heading 90: right, turned to +Y by the bank, stays +Y.
  const tqhost::Axes b = AxesOf(90, 0, 90);
  ExpectNear(b.right, {0, 1, 0}, "right");
  ExpectNear(b.up, {0, 0, 1}, "up");
}

TEST(ItemMotion, AxesStayOrthonormalAndKeepTheirHandedness) {
  for (double h = -170; h <= 180; h += 37)
    for (double p = -80; p <= 90; p += 29)
      for (double b = -150; b <= 180; b += 41) {
        const tqhost::Axes a = AxesOf(h, p, b);
        EXPECT_NEAR(tq::lengthOf(a.right), 1.0, 1e-12);
        EXPECT_NEAR(tq::lengthOf(a.up), 1.0, 1e-12);
        EXPECT_NEAR(tq::lengthOf(a.forward), 1.0, 1e-12);
        EXPECT_NEAR(tq::dot(a.right, a.up), 0.0, 1e-12);
        EXPECT_NEAR(tq::dot(a.up, a.forward), 0.0, 1e-12);
        EXPECT_NEAR(tq::dot(a.right, a.forward), 0.0, 1e-12);
        // At rest right x up = forward; every rotation keeps that.
        ExpectNear(tq::cross(a.right, a.up), a.forward, "right x up");
      }
}

// An item's object is placed by the item's pose at the frame: local x, y, z along its right,
// up and forward axes, then moved to its position, between keys as well as on them.
TEST(ItemPlacement, MovesLocalAxesOntoTheItemsAxesAndPosition) {
  tqhost::SceneItem item;
  item.keys = {Key(0, {0, 0, 0}), Key(10, {10, 4, -2}, 90, 0, 0)};
  struct Case {
    double frame;
    Vector3 local, placed;
  };
  const Case cases[] = {{10, {0, 0, 1}, {11, 4, -2}},   // heading 90: forward is +X
                        {10, {1, 0, 0}, {10, 4, -3}},   // and right is -Z
                        {10, {0, 2, 0}, {10, 6, -2}},   // up stays +Y
                        {0, {1, 2, 3}, {1, 2, 3}},      // at rest: only the position moves it
                        {5, {0, 0, 0}, {5, 2, -1}},     // halfway: the origin halfway along
                        {99, {0, 0, 1}, {11, 4, -2}}};  // after the last key its pose is held
  for (const Case& c : cases)
    ExpectNear(tq::transformPoint(c.local, tqhost::ItemPlacement(item, c.frame)), c.placed,
               "placed point");
}

}  // namespace
}  // namespace tqtest
