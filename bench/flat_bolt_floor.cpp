#include "flat_bolt_floor.h"

#include <cmath>

#include "bolt_generator.h"  // kMinSegLen

namespace tqbench {

namespace {

using tq::Vector3;

constexpr double kFullTurn = 6.283185308;
constexpr double kTilt = -0.7853981635;

// Everything below is written out by hand in the generator's order of operations, so the
// floor shares none of the project's vector or matrix code.
struct FlatBuild {
  tq::GeneratorContext& ctx;
  std::vector<Vector3>& out;
  std::vector<int>& picks;
  std::vector<int>& pool;
  double segLen;
  double twist;
};

// A vector at right angles to v from its first non-zero component; zero for zero.
Vector3 Perpendicular(const Vector3& v) {
  if (v.x != 0.0) return {-v.y, v.x, 0.0};
  if (v.y != 0.0) return {0.0, -v.z, v.y};
  if (v.z != 0.0) return {v.z, 0.0, -v.x};
  return {0.0, 0.0, 0.0};
}

Vector3 Unit(const Vector3& v) {
  const double k = 1.0 / std::sqrt(v.x * v.x + v.z * v.z + v.y * v.y);
  return {v.x * k, v.y * k, v.z * k};
}

// The rotation about the unit axis a by the angle with sine s and cosine c.
struct Rotation {
  double r[3][3];
};

Rotation RotationOf(const Vector3& a, double s, double c) {
  const double k = 1.0 - c;
  return {{{k * a.x * a.x + c, k * a.x * a.y + a.z * s, k * a.x * a.z - a.y * s},
           {k * a.x * a.y - a.z * s, k * a.y * a.y + c, k * a.y * a.z + a.x * s},
           {k * a.x * a.z + a.y * s, k * a.y * a.z - a.x * s, k * a.z * a.z + c}}};
}

// p as a row vector times the rotation, the zero translation added last.
Vector3 Turn(const Vector3& p, const Rotation& m) {
  const auto& r = m.r;
  return {p.x * r[0][0] + p.y * r[1][0] + p.z * r[2][0] + 0.0,
          p.x * r[0][1] + p.y * r[1][1] + p.z * r[2][1] + 0.0,
          p.x * r[0][2] + p.y * r[1][2] + p.z * r[2][2] + 0.0};
}

// The displaced midpoint of a to b: two draws.
Vector3 Midpoint(FlatBuild& s, const Vector3& a, const Vector3& h, double hl) {
  const Vector3 q = Perpendicular(h);
  const double f = s.ctx.shapeRandom.nextUnit(0) + 0.0001 * hl;
  Vector3 p = Unit({q.x * f, q.y * f, q.z * f});
  const double t = s.twist * hl;
  p = {p.x * t, p.y * t, p.z * t};
  const double angle = kFullTurn * s.ctx.shapeRandom.nextUnit(0);
  p = Turn(p, RotationOf(Unit(h), std::sin(angle), std::cos(angle)));
  return {h.x + a.x + p.x, h.y + a.y + p.y, h.z + a.z + p.z};
}

// Appends the points strictly between a and b in chain order (draws in split order);
// returns the pieces.
int Subdivide(FlatBuild& s, const Vector3& a, const Vector3& b) {
  const Vector3 h{(b.x - a.x) * 0.5, (b.y - a.y) * 0.5, (b.z - a.z) * 0.5};
  const double hl = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
  if (!(hl > 0.0)) return 1;
  const Vector3 m = Midpoint(s, a, h, hl);
  if (s.segLen >= hl) {
    s.out.push_back(m);
    return 2;
  }
  const int first = Subdivide(s, a, m);
  s.out.push_back(m);
  return first + Subdivide(s, m, b);
}

// The end of a branch from node toward tail: tilt, length, spin (three draws), then moved to
// the node; the matrix products written out as the sums they make.
Vector3 BranchEnd(FlatBuild& s, const Vector3& node, const Vector3& tail) {
  const Vector3 v{tail.x - node.x, tail.y - node.y, tail.z - node.z};
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  const Vector3 dir = Unit(v);
  const Vector3 u = Unit(Perpendicular(dir));
  const Vector3 axis =
      Unit({dir.y * u.z - u.y * dir.z, u.x * dir.z - dir.x * u.z, dir.x * u.y - u.x * dir.y});
  const double tilt = kTilt * s.ctx.shapeRandom.nextUnit(0);
  const double length = (0.7 * s.ctx.shapeRandom.nextUnit(0) + 0.2) * len;
  const double spin = kFullTurn * s.ctx.shapeRandom.nextUnit(0);
  // The rows of tilt times length, each turned by the spin: the linear part.
  const Rotation t = RotationOf(axis, std::sin(tilt), std::cos(tilt));
  const Rotation r = RotationOf(dir, std::sin(spin), std::cos(spin));
  Vector3 rows[3];
  for (int i = 0; i < 3; ++i)
    rows[i] = Turn({t.r[i][0] * length, t.r[i][1] * length, t.r[i][2] * length}, r);
  return {u.x * rows[0].x + u.y * rows[1].x + u.z * rows[2].x + (0.0 + node.x),
          u.x * rows[0].y + u.y * rows[1].y + u.z * rows[2].y + (0.0 + node.y),
          u.x * rows[0].z + u.y * rows[1].z + u.z * rows[2].z + (0.0 + node.z)};
}

// k distinct values of 0 ... n - 1 into s.picks, as the generator draws them.
void Pick(FlatBuild& s, int k, int n, std::int32_t seed) {
  s.pool.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) s.pool[std::size_t(i)] = i;
  if (seed != 0) s.ctx.branchRandom.nextUnit(seed);
  s.picks.resize(std::size_t(k));
  for (int i = 0; i < k; ++i) {
    const int m = n - 1 - i;
    const int x = int(s.ctx.branchRandom.nextUnit(0) * m);
    s.picks[std::size_t(i)] = s.pool[std::size_t(x)];
    s.pool[std::size_t(x)] = s.pool[std::size_t(m)];
  }
}

void BuildChain(FlatBuild& s, const Vector3* points, int count, int d, std::int32_t e) {
  const std::size_t start = s.out.size();
  s.out.push_back(points[0]);
  int f = 0;
  for (int j = 1; j < count; ++j) {
    const Vector3& a = points[j - 1];
    const Vector3& b = points[j];
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    if (!(dx * dx + dy * dy + dz * dz > 0.0)) continue;
    const Vector3 from = s.out.back();
    f += Subdivide(s, from, b);
    s.out.push_back(b);
  }
  const std::size_t tailIndex = s.out.size() - 1;

  const int g = int((double(f) - 2.0) * 0.75);
  if (d > g) d = g;
  if (d <= 0 || g <= 0) return;
  Pick(s, d, g, std::int32_t(std::uint32_t(e) * std::uint32_t(f)));
  const std::vector<int> picks = s.picks;  // the branches below pick again
  for (int k = 0; k < d; ++k) {
    const int pick = picks[std::size_t(k)];
    const Vector3 node = s.out[start + std::size_t(pick) + 1];
    const Vector3 tail = s.out[tailIndex];
    const Vector3 end = BranchEnd(s, node, tail);
    const double dx = tail.x - node.x, dy = tail.y - node.y, dz = tail.z - node.z;
    if (!(dx * dx + dy * dy + dz * dz > 0.0)) continue;
    const Vector3 ends[2] = {node, end};
    BuildChain(s, ends, 2, d / 2, std::int32_t(std::uint32_t(pick) * std::uint32_t(k)));
  }
}

}  // namespace

int BuildFlatBolt(tq::GeneratorContext& ctx, const tq::BoltParameters& params,
                  std::vector<Vector3>& out) {
  out.clear();
  ctx.shapeRandom.nextUnit(params.BoltSeed);
  ctx.branchRandom.nextUnit(params.BranchSeed);
  const int count = params.controlPoints.count();
  if (count < 1) return 0;
  std::vector<Vector3> points(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) points[std::size_t(i)] = params.controlPoints.get(i);
  const double segLen = params.SegLen >= tq::kMinSegLen ? params.SegLen : tq::kMinSegLen;
  std::vector<int> picks;
  std::vector<int> pool;
  FlatBuild s{ctx, out, picks, pool, segLen, params.Twist};
  BuildChain(s, points.data(), count, params.Branches, params.BranchSeed);
  return int(out.size());
}

}  // namespace tqbench
