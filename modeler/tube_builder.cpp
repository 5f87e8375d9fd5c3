#include "tube_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "matrix4x3.h"

namespace tq {

namespace {

constexpr double kFullTurn = 6.283185308;
constexpr double kHalfBend = 0.5;

// A segment the ring can follow: a length above zero that is a finite number.
bool hasLength(const Vector3& v) {
  const double q = squaredLength(v);
  return q > 0.0 && std::isfinite(q);
}

// Half of the turn from one direction to the next (both unit), about their common normal:
// the ring at a bend turns by half the bend there, and by the other half after it.
struct Bend {
  double sinHalf = 0.0;  // 0: no turn
  Matrix4x3 half{};      // the half turn; set only when the bend turns
  bool turns() const { return sinHalf != 0.0; }
};

// The axis the bend from s to d turns about and the cosine of its angle; false when it does
// not turn.
bool BendAxis(const Vector3& s, const Vector3& d, Vector3& axis, double& c) {
  c = dot(s, d);
  const Vector3 normal = cross(s, d);
  if (c >= 1.0 || (!hasLength(normal) && c > 0.0)) return false;
  // Opposite directions have no common normal: any axis at right angles to s turns s into d.
  axis = hasLength(normal) ? normalize(normal) : normalize(perpendicular(s));
  return true;
}

// Half of a bend whose angle has cosine c, about a unit axis. Half-angle identities instead of
// arccos and back; c below -1 from rounding is a half turn.
Bend HalfBend(const Vector3& axis, double c) {
  const double k = std::max(c, -1.0);
  Bend bend;
  bend.sinHalf = std::sqrt((1.0 - k) * kHalfBend);
  bend.half.setRotationSinCos(axis, bend.sinHalf, std::sqrt((1.0 + k) * kHalfBend));
  return bend;
}

// The chain points that get a ring: the first two, then every point that has a segment
// from the previous ring's point.
std::vector<Vector3> RingCentres(const PointList& chain) {
  std::vector<Vector3> centres;
  centres.reserve(std::size_t(chain.count()));
  centres.push_back(chain.get(0));
  centres.push_back(chain.get(1));
  for (int i = 2; i < chain.count(); ++i)
    if (hasLength(subtract(chain.get(i), centres.back()))) centres.push_back(chain.get(i));
  return centres;
}

// The unit direction of each segment between consecutive ring centres, found in one pass of
// its own: the directions do not depend on one another, so their square roots overlap.
std::vector<Vector3> SegmentDirections(const std::vector<Vector3>& centres) {
  std::vector<Vector3> directions(centres.size() - 1);
  for (std::size_t j = 0; j < directions.size(); ++j)
    directions[j] = normalize(subtract(centres[j + 1], centres[j]));
  return directions;
}

// Every ring point lies within radius of its centre in each coordinate, so this bound tells
// before anything is added whether the host's 32-bit floats can hold them all.
bool RingsFitFloats(const std::vector<Vector3>& centres, double radius) {
  const double limit = double(std::numeric_limits<float>::max());
  for (const Vector3& c : centres) {
    const double far = std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)}) + radius;
    if (!(far <= limit)) return false;
  }
  return true;
}

// The plane of the ring, carried from point to point: ring point i lies at
// centre + radius * (cos(i * step) * u + sin(i * step) * w), u and w unit and at right
// angles. Turning these two vectors turns the whole ring.
struct RingFrame {
  Vector3 u;
  Vector3 w;
};

// The ring at right angles to axis, its point 0 along perpendicular(axis).
RingFrame FrameAround(const Vector3& axis) {
  const Vector3 u = normalize(perpendicular(axis));
  return {u, cross(axis, u)};
}

// Turns the ring by the rest of the previous bend, then by half of the next one.
void TurnRing(RingFrame& ring, const Bend& previous, const Bend& next) {
  for (const Bend* b : {&previous, &next}) {
    if (!b->turns()) continue;
    ring.u = transformPoint(ring.u, b->half);
    ring.w = transformPoint(ring.w, b->half);
  }
}

// Where one ring goes: its centre and its two plane vectors already scaled by its radius.
struct RingPlace {
  Vector3 centre;
  Vector3 u;
  Vector3 w;
};

// Rings are placed a block at a time and then added: the placing arithmetic of a block runs
// without the host's calls in between, and the bends of a block, which do not depend on one
// another, are found in a loop of their own, so the processor overlaps their square roots.
constexpr int kRingBlock = 32;
using RingBlock = std::array<RingPlace, kRingBlock>;

// Places the rings one block after another along the ring centres, turning the frame at every
// bend.
class RingSweep {
 public:
  RingSweep(const std::vector<Vector3>& centres, const std::vector<Vector3>& directions, double r0,
            double r1)
      : centres_(centres),
        directions_(directions),
        r0_(r0),
        r1_(r1),
        g_(int(centres.size()) - 1),
        cone_(r0 == 0.0 && g_ >= 2),
        ring_(FrameAround(directions[0])) {}

  // Places the next rings, up to a block of them; returns how many (0 after the last).
  int place(RingBlock& out) {
    const int n = std::min(kRingBlock, g_ + 1 - j_);
    findBends(j_, n);
    for (int k = 0; k < n; ++k) out[std::size_t(k)] = turnTo(j_ + k, k);
    j_ += n;
    return n;
  }

 private:
  // The bends at rings j0 to j0 + n - 1 (none at the ends) into their slots: first every
  // axis, then every half turn, so that each loop's square roots overlap across rings.
  void findBends(int j0, int n) {
    for (int k = 0; k < n; ++k) {
      const int j = j0 + k;
      turns_[std::size_t(k)] =
          j > 0 && j < g_ &&
          BendAxis(directions_[std::size_t(j - 1)], directions_[std::size_t(j)],
                   axes_[std::size_t(k)], cosines_[std::size_t(k)]);
    }
    for (std::size_t k = 0; k < std::size_t(n); ++k)
      bends_[k] = turns_[k] ? HalfBend(axes_[k], cosines_[k]) : Bend{};
  }

  // Turns the frame to ring j, whose bend is in slot k, and gives the ring's place.
  RingPlace turnTo(int j, int k) {
    const Bend& bend = bends_[std::size_t(k)];
    if (j == 1 && cone_) {
      // The first ring has collapsed onto the first point, so the ring at the second point
      // is built afresh in the plane that halves the bend there: the tube starts as a cone.
      const Vector3& s = directions_[0];
      const Vector3 sum = add(directions_[1], s);
      ring_ = FrameAround(hasLength(sum) ? normalize(sum) : transformPoint(s, bend.half));
      // The rest of this bend is never added, so every later ring stays turned back by half
      // of it; the tubes users already have were made this way.
      previous_ = Bend{};
    } else if (j > 0) {
      TurnRing(ring_, previous_, bend);
      previous_ = bend;
    }
    const double radius = j == 0    ? r0_
                          : j == g_ ? r1_
                                    : r0_ + (r1_ - r0_) * (double(j) / double(g_));
    return {centres_[std::size_t(j)], scale(ring_.u, radius), scale(ring_.w, radius)};
  }

  const std::vector<Vector3>& centres_;
  const std::vector<Vector3>& directions_;  // of the segment that leaves each ring
  const double r0_;
  const double r1_;
  const int g_;  // index of the last ring
  const bool cone_;
  int j_ = 0;  // the ring placed next
  RingFrame ring_;
  Bend previous_;  // the bend at the ring placed last, of which half is still to be turned
  std::array<bool, kRingBlock> turns_;
  std::array<Vector3, kRingBlock> axes_;
  std::array<double, kRingBlock> cosines_;
  std::array<Bend, kRingBlock> bends_;
};

// Adds rings to the mesh and joins each to the one before. The table's entries are read once:
// the host does not change them during an edit.
class RingWriter {
 public:
  RingWriter(const MeshEditOp& mesh, int sides)
      : state_(mesh.state),
        addPoint_(mesh.addPoint),
        addPoly_(mesh.addPoly),
        addQuad_(mesh.addQuad),
        sides_(sides),
        cos_(std::size_t(sides)),
        sin_(std::size_t(sides)),
        last_(std::size_t(sides)),
        next_(std::size_t(sides)) {
    const double step = kFullTurn / double(sides);
    for (int i = 0; i < sides; ++i) {
      cos_[std::size_t(i)] = std::cos(step * i);
      sin_[std::size_t(i)] = std::sin(step * i);
    }
  }

  // The first ring, closed by the start cap in reverse ring order.
  void first(const RingPlace& ring) {
    addPoints(ring, last_);
    if (sides_ < 3) return;
    std::reverse_copy(last_.begin(), last_.end(), next_.begin());
    addPoly_(state_, nullptr, sides_, next_.data());
  }

  // A further ring, joined to the one before by quads of the same winding.
  void next(const RingPlace& ring) {
    addPoints(ring, next_);
    const LWPntID* a = last_.data();
    const LWPntID* b = next_.data();
    for (int i = 0; i + 1 < sides_; ++i) addQuad_(state_, a[i], a[i + 1], b[i + 1], b[i]);
    if (sides_ >= 3) addQuad_(state_, b[0], b[sides_ - 1], a[sides_ - 1], a[0]);
    last_.swap(next_);
  }

  // The end cap on the last ring, in ring order.
  void endCap() {
    if (sides_ >= 3) addPoly_(state_, nullptr, sides_, last_.data());
  }

 private:
  void addPoints(const RingPlace& ring, std::vector<LWPntID>& ids) {
    const Vector3& centre = ring.centre;
    const Vector3& u = ring.u;
    const Vector3& w = ring.w;
    for (std::size_t i = 0; i < std::size_t(sides_); ++i) {
      const double c = cos_[i], s = sin_[i];
      const double xyz[3] = {centre.x + c * u.x + s * w.x, centre.y + c * u.y + s * w.y,
                             centre.z + c * u.z + s * w.z};
      ids[i] = addPoint_(state_, xyz);
    }
  }

  void* const state_;
  decltype(MeshEditOp::addPoint) const addPoint_;
  decltype(MeshEditOp::addPoly) const addPoly_;
  decltype(MeshEditOp::addQuad) const addQuad_;
  const int sides_;
  std::vector<double> cos_;  // of the angle of each ring point
  std::vector<double> sin_;
  std::vector<LWPntID> last_;  // the ring added last
  std::vector<LWPntID> next_;  // the ring being added
};

}  // namespace

double TubeRadius(double setting) {
  return std::isfinite(setting) ? std::fabs(setting) : 0.0;
}

std::int64_t BuildTube(MeshEditOp& mesh, const PointList& chain, std::int32_t sides,
                       double startRadius, double endRadius, std::int64_t pointBudget) {
  const double r0 = TubeRadius(startRadius);
  const double r1 = TubeRadius(endRadius);
  if (chain.count() < 2 || sides < 2 || (r0 == 0.0 && r1 == 0.0)) return 0;
  const Vector3 firstSegment = subtract(chain.get(1), chain.get(0));
  if (!hasLength(firstSegment)) return 0;

  const std::vector<Vector3> centres = RingCentres(chain);
  const std::int64_t points = std::int64_t(sides) * std::int64_t(centres.size());
  if (sides > PointList::kCapacity || points > pointBudget) return points;
  if (!RingsFitFloats(centres, std::max(r0, r1))) return kTubeBeyondFloats;

  const std::vector<Vector3> directions = SegmentDirections(centres);
  RingSweep sweep(centres, directions, r0, r1);
  RingWriter out(mesh, sides);
  RingBlock block;
  // The first block's first ring starts the tube; every later ring joins the one before it.
  int n = sweep.place(block);
  out.first(block[0]);
  for (int k = 1; n > 0; n = sweep.place(block), k = 0)
    for (; k < n; ++k) out.next(block[std::size_t(k)]);
  out.endCap();
  return points;
}

}  // namespace tq
