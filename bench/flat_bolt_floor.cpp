#include "flat_bolt_floor.h"

#include "bolt_generator.h"

namespace tqbench {

namespace {

using tq::Vector3;

constexpr double kFullTurn = 6.283185308;

struct FlatBuild {
  tq::GeneratorContext& ctx;
  std::vector<Vector3>& out;
  double segLen;
  double twist;
};

// The displaced midpoint of a to b: the generator's split, two draws.
Vector3 Midpoint(FlatBuild& s, const Vector3& a, const Vector3& h, double hl) {
  Vector3 p = tq::perpendicular(h);
  const double u1 = s.ctx.shapeRandom.nextUnit(0);
  p = tq::normalize(tq::scale(p, u1 + 0.0001 * hl));
  p = tq::scale(p, s.twist * hl);
  s.ctx.scratch.setIdentity();
  const double u2 = s.ctx.shapeRandom.nextUnit(0);
  tq::rotate(s.ctx.scratch, tq::normalize(h), kFullTurn * u2);
  p = tq::transformPoint(p, s.ctx.scratch);
  return tq::add(tq::add(h, a), p);
}

// Appends the points strictly between a and b in chain order (draws in split order);
// returns the pieces.
int Subdivide(FlatBuild& s, const Vector3& a, const Vector3& b) {
  const Vector3 h = tq::scale(tq::subtract(b, a), 0.5);
  const double hl = tq::lengthOf(h);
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

void BuildChain(FlatBuild& s, const Vector3* points, int count, int d, std::int32_t e) {
  const std::size_t start = s.out.size();
  s.out.push_back(points[0]);
  int f = 0;
  for (int j = 1; j < count; ++j) {
    if (!(tq::squaredLength(tq::subtract(points[j], points[j - 1])) > 0.0)) continue;
    const Vector3 from = s.out.back();
    f += Subdivide(s, from, points[j]);
    s.out.push_back(points[j]);
  }
  const std::size_t tailIndex = s.out.size() - 1;

  const int g = int((double(f) - 2.0) * 0.75);
  if (d > g) d = g;
  if (d <= 0 || g <= 0) return;
  std::vector<int> picks;
  tq::PickDistinct(s.ctx, d, g, picks, std::int32_t(std::uint32_t(e) * std::uint32_t(f)));
  for (int k = 0; k < d; ++k) {
    const int pick = picks[std::size_t(k)];
    tq::BoltNode node{s.out[start + std::size_t(pick) + 1], nullptr, nullptr, nullptr, 0};
    tq::BoltNode tail{s.out[tailIndex], nullptr, nullptr, nullptr, 0};
    const Vector3 end = tq::BranchEndPoint(s.ctx, &node, &tail);
    if (!(tq::squaredLength(tq::subtract(tail.position, node.position)) > 0.0)) continue;
    const Vector3 ends[2] = {node.position, end};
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
  FlatBuild s{ctx, out, segLen, params.Twist};
  BuildChain(s, points.data(), count, params.Branches, params.BranchSeed);
  return int(out.size());
}

}  // namespace tqbench
