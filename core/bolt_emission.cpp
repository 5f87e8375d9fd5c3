/*
 * Hands a finished bolt to a sink in three walks over the same tree of chains: a read-only check,
 * then points, then polygons. The point walk stores each node's index and the polygon walk reads
 * it back, so their order is fixed. The check runs before Begin, so a refused bolt causes no sink
 * call.
 */
#include "bolt_emission.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tq {

namespace {

// Numbers start at 0, so 65536 nodes end at 65535, the last value a uint16_t holds.
constexpr int kMaxNumberedNodes = 65536;

bool fitsFloat(double v) {
  return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

// Nodes of the bolt, branches included, counted in the same walk that checks every
// coordinate survives the sink's floats; -1 when one does not.
int countEmittable(const Bolt& chain) {
  int total = 0;
  for (const BoltNode* n = chain.head; n; n = n->next) {
    if (!fitsFloat(n->position.x) || !fitsFloat(n->position.y) || !fitsFloat(n->position.z))
      return -1;
    ++total;
    if (n->branch) {
      const int inBranch = countEmittable(*n->branch);
      if (inBranch < 0) return -1;
      total += inBranch;
    }
  }
  return total;
}

void addChainPoints(GeometrySink& sink, Bolt& chain, int& nextNumber) {
  for (BoltNode* n = chain.head; n; n = n->next) {
    n->index = nextNumber++;
    const float xyz[3] = {float(n->position.x), float(n->position.y), float(n->position.z)};
    sink.AddPoints(1, xyz);
  }
  // Branches wait for a second loop: a chain of three nodes takes 0, 1, 2 before a two-node branch
  // on one of them takes 3, 4.
  for (BoltNode* n = chain.head; n; n = n->next)
    if (n->branch) addChainPoints(sink, *n->branch, nextNumber);
}

void addChainPolygons(GeometrySink& sink, const SurfaceBlock* surface, bool makeCurve, Bolt& chain,
                      std::vector<std::uint16_t>& scratch) {
  // An empty chain would otherwise still request the surface and, as a curve, add a polygon
  // without vertices.
  if (!chain.head) return;
  std::int32_t surfaceNumber = 1;
  if (surface) {
    // The sink reads a terminated name and at most the bytes the block holds, whatever the
    // block's fields claim.
    char name[sizeof surface->name];
    std::memcpy(name, surface->name, sizeof name);
    name[sizeof name - 1] = '\0';
    bool isNew = false;
    surfaceNumber = sink.SurfaceIndex(name, isNew);
    if (isNew) {
      // Capped before the narrowing cast; a block that claims 100 bytes but holds 40 then passes
      // 40.
      const std::int32_t held =
          std::int32_t(std::min<std::size_t>(surface->bytes.size(), 0x7FFFFFFF));
      const std::int32_t byteCount = std::min(surface->byteCount, held);
      const unsigned char* bytes = byteCount > 0 ? surface->bytes.data() : nullptr;
      sink.AddSurfaceData(name, byteCount, bytes);
    }
  }
  if (makeCurve) {
    // One buffer can serve the whole tree because branches are visited only after this chain's
    // AddPolygon has returned.
    scratch.clear();
    for (BoltNode* n = chain.head; n; n = n->next) scratch.push_back(std::uint16_t(n->index));
    sink.AddPolygon(std::int32_t(scratch.size()), surfaceNumber, 1, scratch.data());
  } else {
    // Four nodes give three polygons; a single node gives none.
    for (BoltNode* n = chain.head; n && n->next; n = n->next) {
      const std::uint16_t v[2] = {std::uint16_t(n->index), std::uint16_t(n->next->index)};
      sink.AddPolygon(2, surfaceNumber, 0, v);
    }
  }
  for (BoltNode* n = chain.head; n; n = n->next)
    if (n->branch) addChainPolygons(sink, surface, makeCurve, *n->branch, scratch);
}

}  // namespace

bool EmitBolt(const SurfaceBlock* surface, bool makeCurve, GeometrySink& sink, Bolt& bolt) {
  const int count = countEmittable(bolt);
  if (count < 0 || count > kMaxNumberedNodes) return false;
  sink.Begin();
  sink.ExpectPoints(count);
  int nextNumber = 0;
  addChainPoints(sink, bolt, nextNumber);
  std::vector<std::uint16_t> scratch;
  addChainPolygons(sink, surface, makeCurve, bolt, scratch);
  sink.End();
  return true;
}

}  // namespace tq
