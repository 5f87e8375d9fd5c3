// Keyframed motion of a scene item and the axes its rotation gives.
//
// A key holds a frame (any real), a position and a rotation: heading, pitch and bank in
// degrees. Between two keys every channel moves linearly with the frame; before the first key
// and after the last the nearest key is held. An item without keys rests at the origin
// without rotation. Keys are kept in strictly increasing frame order.
//
// Axes, for heading h, pitch p and bank b (bank applied first, then pitch, then heading;
// heading turns about +Y, pitch about +X, bank about +Z; at rest right = +X, up = +Y,
// forward = +Z):
//   right   = ( cos h cos b + sin h sin p sin b,  cos p sin b,  -sin h cos b + cos h sin p sin b)
//   up      = (-cos h sin b + sin h sin p cos b,  cos p cos b,   sin h sin b + cos h sin p cos b)
//   forward = ( sin h cos p,                      -sin p,         cos h cos p)
// So a heading of 90 turns forward to +X, a pitch of 90 turns it to -Y (nose down), and a
// bank of 90 turns right to +Y.
#pragma once

#include <vector>

#include "vector3.h"

namespace tqhost {

struct Keyframe {
  double frame = 0.0;
  tq::Vector3 position{0.0, 0.0, 0.0};
  double heading = 0.0;  // degrees
  double pitch = 0.0;
  double bank = 0.0;
};

struct Pose {
  tq::Vector3 position{0.0, 0.0, 0.0};
  double heading = 0.0;
  double pitch = 0.0;
  double bank = 0.0;
};

struct Axes {
  tq::Vector3 right{1.0, 0.0, 0.0};
  tq::Vector3 up{0.0, 1.0, 0.0};
  tq::Vector3 forward{0.0, 0.0, 1.0};
};

// The pose at a frame (fractional frames interpolate too). keys in increasing frame order.
Pose SampleMotion(const std::vector<Keyframe>& keys, double frame);

// The item's right, up and forward unit vectors for a rotation in degrees.
Axes AxesOf(double heading, double pitch, double bank);

}  // namespace tqhost
