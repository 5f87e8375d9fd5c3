#include "strike_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "item_motion.h"

namespace tqhost {

namespace {

double Dot(const tq::Vector3& a, const tq::Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Equal up to the rounding of 32-bit floats and of the module's inverse of the axes.
double Tolerance(const tq::Vector3& v) {
  return 1e-4 *
         std::fmax(1.0, std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z))));
}

bool Near(const float* p, const tq::Vector3& v, double tolerance) {
  return std::fabs(p[0] - v.x) <= tolerance && std::fabs(p[1] - v.y) <= tolerance &&
         std::fabs(p[2] - v.z) <= tolerance;
}

// The end point and surface number of every main chain, in file order: each runs from one of
// the census's origin polygons through the two-point polygons that follow it, each starting
// where the one before it ends, up to the next origin polygon.
void MainChainEnds(const LwobChunks& file, const std::vector<std::size_t>& starts,
                   std::vector<StrikeReport::ChainEnd>& ends) {
  ends.clear();
  const std::size_t n = file.pointCount();
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t stop = k + 1 < starts.size() ? starts[k + 1] : file.polygonCount;
    const LwobPolygonRecord start = file.polygon(starts[k]);
    if (start.count != 2 || start.point(1) >= n) continue;
    std::size_t last = start.point(1);
    ends.push_back({last, start.surface, {0.0f, 0.0f, 0.0f}});
    for (std::size_t i = starts[k] + 1; i < stop; ++i) {
      const LwobPolygonRecord polygon = file.polygon(i);
      if (polygon.count != 2 || polygon.point(0) != last || polygon.point(1) >= n) break;
      last = polygon.point(1);
      ends.back().point = last;
    }
  }
}

}  // namespace

// The scene is held by reference and must outlive the report. Carriers and targets are parallel
// lists, and record() ignores a position that either of them lacks.
StrikeReport::StrikeReport(const Scene& scene, std::vector<LWItemID> carriers,
                           std::vector<std::vector<LWItemID>> targets)
    : scene_(scene), carriers_(std::move(carriers)), targets_(std::move(targets)) {}

std::string StrikeReport::itemName(LWItemID item) const {
  if (const SceneItem* found = scene_.find(item)) return found->name;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", unsigned(item));
  return hex;
}

std::string StrikeReport::carrierName(std::size_t carrier) const {
  return carrier < carriers_.size() ? itemName(carriers_[carrier]) : std::string();
}

// Names are only appended, so an index stored in an earlier record stays valid.
std::int32_t StrikeReport::surfaceIndex(const std::string& name) {
  const auto at = std::find(surfaces_.begin(), surfaces_.end(), name);
  if (at != surfaces_.end()) return std::int32_t(at - surfaces_.begin());
  surfaces_.push_back(name);
  return std::int32_t(surfaces_.size() - 1);
}

void StrikeReport::record(std::int32_t frame, std::size_t carrier, const LwobChunks& chunks,
                          const BoltCensus& census, const std::string& file) {
  if (carrier >= carriers_.size() || carrier >= targets_.size()) return;
  StrikeRecord r;
  r.frame = frame;
  r.carrier = carrier;
  r.file = file;
  r.bolts = census.bolts;
  r.points = census.points;

  // Where the host places the items for this frame (an item it does not have at the origin
  // with null axes, as it answers the module).
  const double time = double(frame) / scene_.framesPerSecond + 1.0 / scene_.framesPerSecond;
  const auto place = [&](LWItemID id, Axes* axes) {
    const SceneItem* item = scene_.find(id);
    if (!item) {
      if (axes) *axes = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
      return tq::Vector3{0.0, 0.0, 0.0};
    }
    const Pose pose = SampleMotion(item->keys, time * scene_.framesPerSecond);
    if (axes) *axes = AxesOf(pose.heading, pose.pitch, pose.bank);
    return pose.position;
  };
  Axes axes;
  const tq::Vector3 source = place(carriers_[carrier], &axes);

  std::vector<ChainEnd>& ends = ends_;
  MainChainEnds(chunks, census.originPolygons, ends);
  // Every target is compared with every end: each end's coordinates are read once.
  for (ChainEnd& end : ends) LwobPointCoordinates(chunks.points, end.point, end.at);
  std::vector<bool>& taken = taken_;
  taken.assign(ends.size(), false);
  std::vector<std::pair<std::size_t, LWItemID>>& hits = hits_;  // chain number, target
  hits.clear();
  for (LWItemID target : targets_[carrier]) {
    const tq::Vector3 t = place(target, nullptr);
    const tq::Vector3 d{t.x - source.x, t.y - source.y, t.z - source.z};
    const tq::Vector3 local{Dot(d, axes.right), Dot(d, axes.up), Dot(d, axes.forward)};
    const double tolerance = Tolerance(local);
    for (std::size_t e = 0; e < ends.size(); ++e) {
      if (taken[e] || !Near(ends[e].at, local, tolerance)) continue;
      taken[e] = true;
      hits.push_back({e, target});
      break;
    }
  }
  std::sort(hits.begin(), hits.end());
  for (const auto& [e, target] : hits) {
    const std::int32_t number = ends[e].surface;
    const bool named = number >= 1 && std::size_t(number) <= chunks.surfaceNames.size();
    r.struck.push_back(
        {target, named ? surfaceIndex(chunks.surfaceNames[std::size_t(number) - 1]) : -1});
  }
  records_.push_back(std::move(r));
}

}  // namespace tqhost
