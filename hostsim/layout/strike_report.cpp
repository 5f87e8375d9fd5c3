#include "strike_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bolt_census.h"
#include "item_motion.h"

namespace tqhost {

namespace {

struct Placement {
  tq::Vector3 position{0.0, 0.0, 0.0};
  Axes axes;
};

// Where the host places an item for the module at time t (an item it does not have sits at
// the origin with null axes, as the host answers for it).
Placement PlaceAt(const Scene& scene, LWItemID id, double time) {
  Placement p;
  const SceneItem* item = scene.find(id);
  if (!item) {
    p.axes = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    return p;
  }
  const Pose pose = SampleMotion(item->keys, time * scene.framesPerSecond);
  p.position = pose.position;
  p.axes = AxesOf(pose.heading, pose.pitch, pose.bank);
  return p;
}

double Dot(const tq::Vector3& a, const tq::Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Equal up to the rounding of 32-bit floats and of the module's inverse of the axes.
bool Near(const float* p, const tq::Vector3& v) {
  const double tolerance =
      1e-4 * std::fmax(1.0, std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z))));
  return std::fabs(p[0] - v.x) <= tolerance && std::fabs(p[1] - v.y) <= tolerance &&
         std::fabs(p[2] - v.z) <= tolerance;
}

std::string TargetName(const Scene& scene, LWItemID id) {
  if (const SceneItem* item = scene.find(id)) return item->name;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", unsigned(id));
  return hex;
}

}  // namespace

StrikeReport::StrikeReport(const Scene& scene, std::vector<LWItemID> carriers,
                           std::vector<std::vector<LWItemID>> targets)
    : scene_(scene), carriers_(std::move(carriers)), targets_(std::move(targets)) {}

void StrikeReport::record(std::int32_t frame, std::size_t carrier, const LwobObject& object,
                          const std::string& file) {
  if (carrier >= carriers_.size() || carrier >= targets_.size()) return;
  StrikeRecord r;
  r.frame = frame;
  const SceneItem* source = scene_.find(carriers_[carrier]);
  r.object = source ? source->name : TargetName(scene_, carriers_[carrier]);
  r.file = file;
  const BoltCensus census = CountBolts(object);
  r.bolts = census.bolts;
  r.points = census.points;

  // Chain ends: points of exactly one polygon, with that polygon.
  const std::size_t n = object.pointCount();
  std::vector<std::uint32_t> uses(n, 0);
  std::vector<std::size_t> polygonOf(n, 0);
  for (std::size_t i = 0; i < object.polygons.size(); ++i)
    for (std::uint16_t v : object.polygonPoints(i))
      if (v < n && uses[v]++ == 0) polygonOf[v] = i;
  std::vector<std::size_t> ends;
  for (std::size_t v = 1; v < n; ++v)
    if (uses[v] == 1) ends.push_back(v);

  const double step = 1.0 / scene_.framesPerSecond;
  const double time = double(frame) / scene_.framesPerSecond + step;
  const Placement s = PlaceAt(scene_, carriers_[carrier], time);
  // In the order the module struck them, which is the order of their bolts in the file.
  std::vector<std::pair<std::size_t, StruckTarget>> struck;
  for (LWItemID target : targets_[carrier]) {
    const tq::Vector3 t = PlaceAt(scene_, target, time).position;
    const tq::Vector3 d{t.x - s.position.x, t.y - s.position.y, t.z - s.position.z};
    const tq::Vector3 local{Dot(d, s.axes.right), Dot(d, s.axes.up), Dot(d, s.axes.forward)};
    for (std::size_t v : ends) {
      if (!Near(&object.points[3 * v], local)) continue;
      const std::int32_t surface = object.polygons[polygonOf[v]].surface;
      const bool named = surface >= 1 && std::size_t(surface) <= object.surfaceNames.size();
      struck.push_back(
          {v, {TargetName(scene_, target),
               named ? object.surfaceNames[std::size_t(surface) - 1] : ""}});
      break;
    }
  }
  std::stable_sort(struck.begin(), struck.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& hit : struck) r.struck.push_back(std::move(hit.second));
  records_.push_back(std::move(r));
}

}  // namespace tqhost
