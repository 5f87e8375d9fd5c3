#include "bolt_emission.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tq {

namespace {

bool fitsFloat(double v) {
  return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

struct ChainSpan {
  std::size_t first;  // into the nodes in point order
  std::size_t count;
};

// Every node in point order (a chain's nodes, then its branches depth first in the order of
// the nodes they hang from) and the chains in that same order, which is also the order of
// their polygons: one walk along the links, after which everything runs over arrays. False
// when a coordinate does not survive the sink's floats or there are more nodes than limit; the
// walk ends there.
bool CollectChains(Bolt& chain, std::size_t limit, std::vector<BoltNode*>& nodes,
                   std::vector<ChainSpan>& chains) {
  const std::size_t first = nodes.size();
  for (BoltNode* n = chain.head; n; n = n->next) {
    if (!fitsFloat(n->position.x) || !fitsFloat(n->position.y) || !fitsFloat(n->position.z) ||
        nodes.size() == limit)
      return false;
    nodes.push_back(n);
  }
  const std::size_t end = nodes.size();
  if (end == first) return true;  // an empty chain adds nothing, not even a surface request
  chains.push_back({first, end - first});
  for (std::size_t i = first; i < end; ++i)
    if (nodes[i]->branch && !CollectChains(*nodes[i]->branch, limit, nodes, chains)) return false;
  return true;
}

// The chain's surface number, passing the surface's data when the sink reports it new.
std::int32_t ChainSurface(GeometrySink& sink, const SurfaceBlock* surface) {
  if (!surface) return 1;
  // The sink reads a terminated name and at most the bytes the block holds, whatever the
  // block's fields claim.
  char name[sizeof surface->name];
  std::memcpy(name, surface->name, sizeof name);
  name[sizeof name - 1] = '\0';
  bool isNew = false;
  const std::int32_t number = sink.SurfaceIndex(name, isNew);
  if (isNew) {
    const std::int32_t held =
        std::int32_t(std::min<std::size_t>(surface->bytes.size(), 0x7FFFFFFF));
    const std::int32_t byteCount = std::min(surface->byteCount, held);
    const unsigned char* bytes = byteCount > 0 ? surface->bytes.data() : nullptr;
    sink.AddSurfaceData(name, byteCount, bytes);
  }
  return number;
}

}  // namespace

bool EmitBolt(const SurfaceBlock* surface, bool makeCurve, GeometrySink& sink, Bolt& bolt,
              std::size_t maxPoints) {
  const std::size_t limit = std::min(maxPoints, kMaxEmittedPoints);
  std::vector<BoltNode*> nodes;
  std::vector<ChainSpan> chains;
  // A generated bolt's arena knows how many nodes it made: room for them at once (a hint
  // only; the walk decides).
  if (bolt.arena) nodes.reserve(std::min(std::size_t(bolt.arena->nodeCount()), limit));
  if (!CollectChains(bolt, limit, nodes, chains)) return false;
  const std::size_t count = nodes.size();
  std::vector<float> xyz(3 * count);
  for (std::size_t i = 0; i < count; ++i) {
    BoltNode& n = *nodes[i];
    n.index = int(i);
    xyz[3 * i] = float(n.position.x);
    xyz[3 * i + 1] = float(n.position.y);
    xyz[3 * i + 2] = float(n.position.z);
  }
  sink.Begin();
  sink.ExpectPoints(std::int32_t(count));
  sink.AddPointsEach(std::int32_t(count), xyz.data());
  // A chain's points are numbered consecutively, so its segments join neighbouring numbers.
  std::vector<std::uint16_t> curve;
  for (const ChainSpan& c : chains) {
    const std::int32_t surfaceNumber = ChainSurface(sink, surface);
    if (makeCurve) {
      curve.clear();
      for (std::size_t i = 0; i < c.count; ++i) curve.push_back(std::uint16_t(c.first + i));
      sink.AddPolygon(std::int32_t(c.count), surfaceNumber, 1, curve.data());
    } else {
      sink.AddChainSegments(std::int32_t(c.first), std::int32_t(c.count), surfaceNumber);
    }
  }
  sink.End();
  return true;
}

}  // namespace tq
