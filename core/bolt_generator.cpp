#include "bolt_generator.h"

#include <algorithm>
#include <cmath>

namespace tq {

namespace {

constexpr double kFullTurn = 6.283185308;
constexpr double kTilt = -0.7853981635;
// A balanced subdivision this deep already has more pieces than the node budget allows.
constexpr int kMaxDepth = 32;

bool isFinite(const Vector3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Every node is made through here, so finiteness is checked once per node as it is made
// rather than by a second walk over the finished bolt.
BoltNode* newCheckedNode(BuildState& s, const Vector3& p) {
  if (!isFinite(p)) s.nonFinite = true;
  return s.arena.newNode(p);
}

std::int32_t wrappingProduct(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::uint32_t(a) * std::uint32_t(b));
}

// One split: displaces the midpoint of n to e = n->next sideways and inserts it there. The
// caller has checked the node budget. Inline into both recursions, so h and hl stay in
// registers and the new node's neighbours are not loaded again.
[[gnu::always_inline]] inline BoltNode* splitSegment(BuildState& s, BoltNode* n, BoltNode* e,
                                                     const Vector3& h, double hl, double twist) {
  GeneratorContext& ctx = s.ctx;
  Vector3 p = perpendicular(h);
  const double u1 = ctx.shapeRandom.nextUnit(0);
  p = normalize(scale(p, u1 + 0.0001 * hl));
  p = scale(p, twist * hl);
  // The identity with the rotation composed onto it is the rotation itself (up to the sign of
  // zero entries, which the sums of transformPoint cannot show), so it is built in place.
  // It stays in registers: the scratch matrix is set to the latest split's rotation later
  // (keepLastRotation).
  const double u2 = ctx.shapeRandom.nextUnit(0);
  Matrix4x3 r;
  r.setRotation(normalize(h), kFullTurn * u2);
  p = transformPoint(p, r);
  const Vector3 m = add(add(h, n->position), p);
  // One test for all three coordinates: x - x is not a number exactly when x is infinite or
  // not a number.
  if (std::isnan((m.x - m.x) + (m.y - m.y) + (m.z - m.z))) s.nonFinite = true;
  BoltNode* const made = s.arena.newNodeBetween(m, n, e);
  s.lastSplit = made;
  s.lastSpin = u2;
  return made;
}

// Sets the scratch matrix to the rotation of the latest split, as that split computed it.
// Nothing has been inserted next to its node since (that would be a later split), so its
// neighbours are still the ends of the segment it split.
void keepLastRotation(BuildState& s) {
  const BoltNode* const m = s.lastSplit;
  if (!m) return;
  const Vector3 h = scale(subtract(m->next->position, m->prev->position), 0.5);
  s.ctx.scratch.setRotation(normalize(h), kFullTurn * s.lastSpin);
  s.lastSplit = nullptr;
}

// SubdivideByLength. The second half of every split, and the segment after a zero-length one,
// are the tail of the recursion and are taken by the loop (with the depth each call would
// have had); only the first half is a call. The checks keep the recursion's order: the
// budget flag (on entry and after the first half, the only places it can have changed), the
// end of the chain, the depth bound, then the node budget just before the split's draws.
int byLength(BuildState& s, BoltNode* n, double segLen, double twist, int depth) {
  if (s.overflow) return 1;
  int pieces = 0;
  for (;; ++depth) {
    BoltNode* const e = n->next;
    if (!e) return pieces + 1;
    if (depth > kMaxDepth) {
      s.overflow = true;
      return pieces + 1;
    }
    const Vector3 h = scale(subtract(e->position, n->position), 0.5);
    const double hl = lengthOf(h);
    if (!(hl > 0.0)) {
      s.inOrder = false;
      n = e;
      continue;
    }
    if (s.arena.nodeCount() >= s.nodeLimit) {
      s.overflow = true;
      return pieces + 1;
    }
    BoltNode* const m = splitSegment(s, n, e, h, hl, twist);
    if (segLen >= hl) {
      s.ctx.chainOrder.push_back(m);
      return pieces + 2;
    }
    pieces += byLength(s, n, segLen, twist, depth + 1);
    // Only the first half can have spent the budget since the check on entry.
    if (s.overflow) return pieces + 1;
    s.ctx.chainOrder.push_back(m);
    n = m;
  }
}

int byLevel(BuildState& s, BoltNode* n, int level, double twist) {
  if (s.overflow) return 1;
  BoltNode* e = n->next;
  if (level <= 0 || !e) return 1;
  const Vector3 h = scale(subtract(e->position, n->position), 0.5);
  const double hl = lengthOf(h);
  if (!(hl > 0.0)) {
    s.inOrder = false;
    return byLevel(s, e, level - 1, twist);
  }
  if (s.arena.nodeCount() >= s.nodeLimit) {
    s.overflow = true;
    return 1;
  }
  BoltNode* m = splitSegment(s, n, e, h, hl, twist);
  const int first = byLevel(s, n, level - 1, twist);
  s.ctx.chainOrder.push_back(m);
  return first + byLevel(s, m, level - 1, twist);
}

// Integer part of segValue + 0.5, bounded so that the conversion is defined; deeper levels
// than the bound overflow the node budget anyway.
int levelOf(double segValue) {
  const double v = segValue + 0.5;
  if (!(v < double(kMaxDepth))) return std::isnan(v) ? 0 : kMaxDepth;
  if (v <= -1.0) return 0;
  return int(v);
}

}  // namespace

int SubdivideByLength(BuildState& state, BoltNode* node, double segLen, double twist) {
  const int pieces = byLength(state, node, segLen, twist, 0);
  keepLastRotation(state);
  return pieces;
}

int SubdivideByLevel(BuildState& state, BoltNode* node, int level, double twist) {
  const int pieces = byLevel(state, node, level > kMaxDepth ? kMaxDepth : level, twist);
  keepLastRotation(state);
  return pieces;
}

Vector3 BranchEndPoint(GeneratorContext& ctx, const BoltNode* node, const BoltNode* tail) {
  const Vector3 v = subtract(tail->position, node->position);
  const double len = lengthOf(v);
  const Vector3 dir = normalize(v);
  const Vector3 u = normalize(perpendicular(dir));
  const Vector3 axis = normalize(cross(dir, u));
  // Identity, tilt, scale, spin, move: the products with the identity, with the uniform scale
  // and with the translation are done in place (they change nothing but what is written here,
  // up to the sign of zero entries, which no later sum can show).
  Matrix4x3 m;
  const double u1 = ctx.shapeRandom.nextUnit(0);
  m.setRotation(axis, kTilt * u1);
  const double u2 = ctx.shapeRandom.nextUnit(0);
  const double s = (0.7 * u2 + 0.2) * len;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[i][j] *= s;
  const double u3 = ctx.shapeRandom.nextUnit(0);
  rotate(m, dir, kFullTurn * u3);
  // The translation row is +0 here, so this is the sum translate would make.
  for (int j = 0; j < 3; ++j) m.m[3][j] += node->position[j];
  return transformPoint(u, m);
}

void PickDistinct(GeneratorContext& ctx, int k, int n, std::vector<int>& out, std::int32_t seed) {
  out.clear();
  if (n < k) return;
  std::vector<int> b(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) b[std::size_t(i)] = i;
  if (seed != 0) ctx.branchRandom.nextUnit(seed);
  if (k <= 0) return;
  out.resize(std::size_t(k));
  for (int i = 0; i < k; ++i) {
    const int m = n - 1 - i;
    const double u = ctx.branchRandom.nextUnit(0);
    const int x = int(u * m);
    out[std::size_t(i)] = b[std::size_t(x)];
    b[std::size_t(x)] = b[std::size_t(m)];
  }
}

namespace {

// Node pick + 1 of the chain for every pick, found in one walk along the chain instead of
// one walk per pick (the same nodes nth(head, pick + 1) reaches). Only for a chain in which
// a zero-length segment passed its split on: otherwise the chain's nodes in order are at
// hand (below), and a walk through nodes scattered over the arena would be the slowest part
// of picking the branches.
std::vector<BoltNode*> chosenNodes(BoltNode* head, const std::vector<int>& picks) {
  std::vector<int> order(picks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::sort(order.begin(), order.end(),
            [&picks](int a, int b) { return picks[std::size_t(a)] < picks[std::size_t(b)]; });
  std::vector<BoltNode*> nodes(picks.size(), nullptr);
  BoltNode* n = head;
  int position = 0;
  for (const int k : order) {
    const int target = picks[std::size_t(k)] + 1;
    for (; n && position < target; ++position) n = n->next;
    nodes[std::size_t(k)] = n;
  }
  return nodes;
}

// The same nodes, looked up in the chain's nodes in order (while they are known to be).
std::vector<BoltNode*> chosenNodes(const std::vector<BoltNode*>& order,
                                   const std::vector<int>& picks) {
  std::vector<BoltNode*> nodes(picks.size(), nullptr);
  for (std::size_t k = 0; k < picks.size(); ++k) {
    const std::size_t position = std::size_t(picks[k]) + 1;
    if (position < order.size()) nodes[k] = order[position];
  }
  return nodes;
}

// BuildBolt over count >= 1 points. Exact repeats of the preceding input point are skipped
// as they are met, which is the same as cleaning the list first, without a copy.
void buildFrom(BuildState& state, Bolt& out, const Vector3* points, int count, std::int32_t mode,
               double segValue, double twist, std::int32_t d, std::int32_t e) {
  out.head = out.tail = nullptr;
  if (count < 1 || state.overflow) return;
  if (state.arena.nodeCount() >= state.nodeLimit) {
    state.overflow = true;
    return;
  }
  out.head = newCheckedNode(state, points[0]);
  std::vector<BoltNode*>& order = state.ctx.chainOrder;
  order.clear();
  order.push_back(out.head);
  state.inOrder = true;
  BoltNode* cur = out.head;
  int f = 0;
  const int level = levelOf(segValue);
  const double segLen = (segValue >= kMinSegLen) ? segValue : kMinSegLen;
  for (int j = 1; j < count; ++j) {
    if (!(squaredLength(subtract(points[j], points[j - 1])) > 0.0)) continue;
    if (state.arena.nodeCount() >= state.nodeLimit) {
      state.overflow = true;
      return;
    }
    BoltNode* n = newCheckedNode(state, points[j]);
    link(cur, n);
    // The recursions themselves (level is within the depth bound already): the scratch
    // matrix is set once, when BuildBolt returns.
    f += mode != 0 ? byLevel(state, cur, level, twist) : byLength(state, cur, segLen, twist, 0);
    if (state.overflow) return;
    order.push_back(n);
    cur = n;
  }
  out.tail = cur;

  const int g = int((double(f) - 2.0) * 0.75);
  if (d > g) {
    if (mode != 0) return;
    d = g;
  }
  if (d <= 0 || g <= 0) return;

  std::vector<int> picks;
  PickDistinct(state.ctx, d, g, picks, wrappingProduct(e, f));
  const std::vector<BoltNode*> nodes =
      state.inOrder ? chosenNodes(order, picks) : chosenNodes(out.head, picks);
  for (int k = 0; k < d && !state.overflow; ++k) {
    const int pick = picks[std::size_t(k)];
    BoltNode* node = nodes[std::size_t(k)];
    if (!node || node->branch) continue;
    const Vector3 end = BranchEndPoint(state.ctx, node, out.tail);
    // A node at the bolt's end has no direction toward it: the draws are taken, the branch
    // (which would have non-finite points) is left out.
    if (!(squaredLength(subtract(out.tail->position, node->position)) > 0.0)) continue;
    const Vector3 ends[2] = {node->position, end};
    Bolt* branch = state.arena.newBranch();
    buildFrom(state, *branch, ends, 2, mode, segValue, twist, d / 2, wrappingProduct(pick, k));
    node->branch = branch;
  }
}

}  // namespace

void BuildBolt(BuildState& state, Bolt& out, const PointList& points, std::int32_t mode,
               double segValue, double twist, std::int32_t d, std::int32_t e) {
  std::vector<Vector3> copy(std::size_t(points.count()));
  for (int i = 0; i < points.count(); ++i) copy[std::size_t(i)] = points.get(i);
  buildFrom(state, out, copy.data(), points.count(), mode, segValue, twist, d, e);
  keepLastRotation(state);
}

BoltPtr GenerateBolt(GeneratorContext& ctx, const BoltParameters& params, int nodeLimit) {
  ctx.shapeRandom.nextUnit(params.BoltSeed);
  ctx.branchRandom.nextUnit(params.BranchSeed);
  BoltPtr bolt(new Bolt);
  bolt->arena = std::make_unique<NodeArena>(ctx.nodeBlocks);
  BuildState state{ctx, *bolt->arena};
  state.nodeLimit = std::clamp(nodeLimit, 0, kMaxBoltNodes);
  BuildBolt(state, *bolt, params.controlPoints, params.SegmentLimit, params.SegLen, params.Twist,
            params.Branches, params.BranchSeed);
  if (state.overflow || state.nonFinite || !bolt->head) return nullptr;
  return bolt;
}

}  // namespace tq
