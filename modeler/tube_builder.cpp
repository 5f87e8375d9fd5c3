#include "tube_builder.h"

#include <algorithm>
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

// Half of the turn from direction s to direction d (both unit), about their common normal:
// the ring at a bend turns by half the bend there, and by the other half after it.
struct Bend {
  double sinHalf = 0.0;  // 0: no turn
  Matrix4x3 half = identityMatrix();
  bool turns() const { return sinHalf != 0.0; }
};

Bend BendBetween(const Vector3& s, const Vector3& d) {
  const double c = dot(s, d);
  const Vector3 normal = cross(s, d);
  Bend bend;
  if (c >= 1.0 || (!hasLength(normal) && c > 0.0)) return bend;
  // Opposite directions have no common normal: any axis at right angles to s turns s into d.
  const Vector3 axis = hasLength(normal) ? normalize(normal) : normalize(perpendicular(s));
  // Half-angle identities instead of arccos and back; c below -1 from rounding is a half turn.
  const double k = std::max(c, -1.0);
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

// Adds rings to the mesh and joins each to the one before.
class RingWriter {
 public:
  RingWriter(MeshEditOp& mesh, int sides)
      : mesh_(mesh),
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
  void first(const RingFrame& ring, const Vector3& centre, double radius) {
    addPoints(ring, centre, radius, last_);
    if (sides_ < 3) return;
    std::reverse_copy(last_.begin(), last_.end(), next_.begin());
    mesh_.addPoly(mesh_.state, nullptr, sides_, next_.data());
  }

  // A further ring, joined to the one before by quads of the same winding.
  void next(const RingFrame& ring, const Vector3& centre, double radius) {
    addPoints(ring, centre, radius, next_);
    const LWPntID* a = last_.data();
    const LWPntID* b = next_.data();
    for (int i = 0; i + 1 < sides_; ++i) mesh_.addQuad(mesh_.state, a[i], a[i + 1], b[i + 1], b[i]);
    if (sides_ >= 3) mesh_.addQuad(mesh_.state, b[0], b[sides_ - 1], a[sides_ - 1], a[0]);
    last_.swap(next_);
  }

  // The end cap on the last ring, in ring order.
  void endCap() {
    if (sides_ >= 3) mesh_.addPoly(mesh_.state, nullptr, sides_, last_.data());
  }

 private:
  void addPoints(const RingFrame& ring, const Vector3& centre, double radius,
                 std::vector<LWPntID>& ids) {
    const Vector3 u = scale(ring.u, radius);
    const Vector3 w = scale(ring.w, radius);
    for (std::size_t i = 0; i < std::size_t(sides_); ++i) {
      const double c = cos_[i], s = sin_[i];
      const double xyz[3] = {centre.x + c * u.x + s * w.x, centre.y + c * u.y + s * w.y,
                             centre.z + c * u.z + s * w.z};
      ids[i] = mesh_.addPoint(mesh_.state, xyz);
    }
  }

  MeshEditOp& mesh_;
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

  const int g = int(centres.size()) - 1;
  auto radiusAt = [&](int i) { return r0 + (r1 - r0) * (double(i) / double(g)); };
  RingWriter out(mesh, sides);
  Vector3 s = normalize(firstSegment);
  RingFrame ring = FrameAround(s);
  out.first(ring, centres[0], r0);

  Bend previous;
  int j = 1;
  if (r0 == 0.0 && g >= 2) {
    // The first ring has collapsed onto the first point, so the ring at the second point is
    // built afresh in the plane that halves the bend there: the tube starts as a cone.
    const Vector3 d = normalize(subtract(centres[2], centres[1]));
    const Bend bend = BendBetween(s, d);
    const Vector3 sum = add(d, s);
    ring = FrameAround(hasLength(sum) ? normalize(sum) : transformPoint(s, bend.half));
    out.next(ring, centres[1], radiusAt(1));
    // The rest of this bend is never added, so every later ring stays turned back by half of
    // it; the tubes users already have were made this way.
    previous = Bend{};
    s = d;
    j = 2;
  }
  for (; j < g; ++j) {
    const Vector3 d = normalize(subtract(centres[std::size_t(j + 1)], centres[std::size_t(j)]));
    const Bend bend = BendBetween(s, d);
    TurnRing(ring, previous, bend);
    out.next(ring, centres[std::size_t(j)], radiusAt(j));
    previous = bend;
    s = d;
  }
  TurnRing(ring, previous, Bend{});
  out.next(ring, centres[std::size_t(g)], r1);
  out.endCap();
  return points;
}

}  // namespace tq
