/*
 * Adds a bolt and, recursively, its branches to the open mesh edit as curves, tubes or two-point
 * polygons. The whole bolt is checked against float range before the first point is added. From
 * then on state.pointsAdded carries the running total through the recursion, and BoltCommand reads
 * it afterwards to keep or discard the edit.
 */
#include "bolt_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "point_limit.h"
#include "tube_builder.h"

namespace tq {

namespace {

class GeometryWriter {
 public:
  explicit GeometryWriter(ModelerState& state) : state_(state), mesh_(*state.meshEdit) {}

  void add(const Bolt& chain, double startRadius) {
    // Checked only as a chain starts: one already begun is finished, so the total can pass
    // kPointLimit.
    if (state_.pointsAdded >= kPointLimit) return;
    if (state_.defaults.MakeCurve != 0) {
      addCurve(chain, startRadius);
    } else if (state_.sides >= 2 && (startRadius != 0.0 || endRadius() != 0.0)) {
      addTube(chain, startRadius);
    } else {
      addLines(chain, startRadius);
    }
  }

 private:
  double endRadius() const { return TubeRadius(state_.endRadius); }

  LWPntID addPoint(const BoltNode& node) {
    ++state_.pointsAdded;
    const double xyz[3] = {node.position.x, node.position.y, node.position.z};
    return mesh_.addPoint(mesh_.state, xyz);
  }

  // Summed in 64 bits and capped, since a wrapped negative total would pass the limit check.
  void countPoints(std::int64_t count) {
    const std::int64_t total = std::int64_t(state_.pointsAdded) + count;
    state_.pointsAdded =
        std::int32_t(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
  }

  // Branches go first, each as a curve of its own, so this chain's points are added in one
  // unbroken run.
  void addCurve(const Bolt& chain, double startRadius) {
    for (const BoltNode* n = chain.head; n; n = n->next)
      if (n->branch) add(*n->branch, startRadius);
    std::vector<LWPntID> ids;
    for (const BoltNode* n = chain.head; n; n = n->next) ids.push_back(addPoint(*n));
    if (ids.empty()) return;
    mesh_.addCurve(mesh_.state, nullptr, std::int32_t(ids.size()), ids.data(), 0);
  }

  void addLines(const Bolt& chain, double startRadius) {
    const BoltNode* n = chain.head;
    if (!n) return;
    if (n->branch) add(*n->branch, startRadius);
    LWPntID previous = addPoint(*n);
    for (n = n->next; n; n = n->next) {
      if (n->branch) add(*n->branch, startRadius);
      const LWPntID id = addPoint(*n);
      const LWPntID segment[2] = {previous, id};
      mesh_.addPoly(mesh_.state, nullptr, 2, segment);
      previous = id;
    }
  }

  void addTube(const Bolt& chain, double startRadius) {
    PointList points;
    for (const BoltNode* n = chain.head; n; n = n->next) points.append(n->position);
    // The trunk is counted before its branches, so each later tube gets only what is left.
    const std::int64_t budget = kMaxKeptPoints - state_.pointsAdded;
    countPoints(BuildTube(mesh_, points, state_.sides, startRadius, endRadius(), budget));
    // A branch starts with the radius its parent has at the branch's node.
    const double last = std::max(points.count() - 1, 1);
    // With radii 1.0 to 0.2 and five nodes, last is 4 and a branch at c = 2 starts at 1.0 - 0.8 *
    // 2 / 4 = 0.6.
    int c = 0;
    for (const BoltNode* n = chain.head; n; n = n->next, ++c)
      if (n->branch) add(*n->branch, startRadius - (startRadius - endRadius()) * c / last);
  }

  ModelerState& state_;
  MeshEditOp& mesh_;
};

// NaN fails the comparison too, so it is refused like an infinity.
bool FitsFloat(double v) {
  return std::fabs(v) <= double(std::numeric_limits<float>::max());
}

// Whether the host's 32-bit floats hold every point of the bolt, branches included.
bool PointsFitFloats(const Bolt& chain) {
  for (const BoltNode* n = chain.head; n; n = n->next) {
    if (!FitsFloat(n->position.x) || !FitsFloat(n->position.y) || !FitsFloat(n->position.z))
      return false;
    if (n->branch && !PointsFitFloats(*n->branch)) return false;
  }
  return true;
}

}  // namespace

void AddBoltGeometry(ModelerState& state, const Bolt& chain) {
  if (!state.meshEdit) return;
  // Refused as a bolt too large to build: the object file would hold infinite coordinates.
  if (!PointsFitFloats(chain)) {
    // Makes BoltCommand show the point-limit message and abort the edit.
    state.pointsAdded = kPointLimit;
    return;
  }
  GeometryWriter(state).add(chain, TubeRadius(state.startRadius));
}

}  // namespace tq
