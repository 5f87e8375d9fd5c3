/*
 * Finds an item's pose at a frame by mixing the two keys around it, and turns a rotation into
 * three axes. The two steps are separate: a caller samples first, then passes the pose's angles on
 * in degrees.
 */
#include "item_motion.h"

#include <cmath>

namespace tqhost {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

Pose PoseOf(const Keyframe& k) {
  return {k.position, k.heading, k.pitch, k.bank};
}

double Mix(double a, double b, double u) {
  return a + (b - a) * u;
}

}  // namespace

Pose SampleMotion(const std::vector<Keyframe>& keys, double frame) {
  if (keys.empty()) return {};
  // Written as a negation so that a frame that is not a number takes the first key. Past both
  // tests there are at least two keys and the frame lies strictly between the outer ones.
  if (!(frame > keys.front().frame)) return PoseOf(keys.front());
  if (!(frame < keys.back().frame)) return PoseOf(keys.back());
  // The first key after the frame; keys are few enough per item that a binary search is ample.
  std::size_t lo = 0, hi = keys.size() - 1;
  // Keeps keys[lo].frame <= frame < keys[hi].frame. With keys at 0, 10 and 20, frame 15 ends at lo
  // 1 and hi 2, and u is 0.5.
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    (keys[mid].frame <= frame ? lo : hi) = mid;
  }
  const Keyframe& a = keys[lo];
  const Keyframe& b = keys[hi];
  // The divisor is above zero because key frames strictly increase.
  const double u = (frame - a.frame) / (b.frame - a.frame);
  Pose p;
  p.position = {Mix(a.position.x, b.position.x, u), Mix(a.position.y, b.position.y, u),
                Mix(a.position.z, b.position.z, u)};
  // Angles mix as plain numbers, not the short way round: halfway from 350 to 10 is 180.
  p.heading = Mix(a.heading, b.heading, u);
  p.pitch = Mix(a.pitch, b.pitch, u);
  p.bank = Mix(a.bank, b.bank, u);
  return p;
}

Axes AxesOf(double heading, double pitch, double bank) {
  const double h = heading * kRadiansPerDegree;
  const double p = pitch * kRadiansPerDegree;
  const double b = bank * kRadiansPerDegree;
  const double ch = std::cos(h), sh = std::sin(h);
  const double cp = std::cos(p), sp = std::sin(p);
  const double cb = std::cos(b), sb = std::sin(b);
  Axes a;
  a.right = {ch * cb + sh * sp * sb, cp * sb, -sh * cb + ch * sp * sb};
  a.up = {-ch * sb + sh * sp * cb, cp * cb, sh * sb + ch * sp * cb};
  a.forward = {sh * cp, -sp, ch * cp};
  return a;
}

}  // namespace tqhost
