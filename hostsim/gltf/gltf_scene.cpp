#include "gltf_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "gltf_builder.h"

namespace tqhost {
namespace {

// The unit quaternion (x, y, z, w) of a rotation matrix a (a column vector turns into a * v),
// from whichever of its components is largest, so nothing is divided by a small number.
std::vector<double> QuaternionOf(const double a[3][3]) {
  double q[4];  // x, y, z, w
  const double trace = a[0][0] + a[1][1] + a[2][2];
  if (trace > 0.0) {
    const double s = 2.0 * std::sqrt(trace + 1.0);
    q[0] = (a[2][1] - a[1][2]) / s, q[1] = (a[0][2] - a[2][0]) / s;
    q[2] = (a[1][0] - a[0][1]) / s, q[3] = s / 4.0;
  } else if (a[0][0] > a[1][1] && a[0][0] > a[2][2]) {
    const double s = 2.0 * std::sqrt(1.0 + a[0][0] - a[1][1] - a[2][2]);
    q[0] = s / 4.0, q[1] = (a[0][1] + a[1][0]) / s;
    q[2] = (a[0][2] + a[2][0]) / s, q[3] = (a[2][1] - a[1][2]) / s;
  } else if (a[1][1] > a[2][2]) {
    const double s = 2.0 * std::sqrt(1.0 + a[1][1] - a[0][0] - a[2][2]);
    q[0] = (a[0][1] + a[1][0]) / s, q[1] = s / 4.0;
    q[2] = (a[1][2] + a[2][1]) / s, q[3] = (a[0][2] - a[2][0]) / s;
  } else {
    const double s = 2.0 * std::sqrt(1.0 + a[2][2] - a[0][0] - a[1][1]);
    q[0] = (a[0][2] + a[2][0]) / s, q[1] = (a[1][2] + a[2][1]) / s;
    q[2] = s / 4.0, q[3] = (a[1][0] - a[0][1]) / s;
  }
  const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  return {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
}

// A node placed as the host places an item, in glTF's axes. The host's rows are the images
// of the item's axes (row vectors); glTF's columns are, with z negated on both sides.
tinygltf::Node PlacedNode(const std::string& name, const tq::Matrix4x3& m) {
  constexpr double flip[3] = {1.0, 1.0, -1.0};
  double a[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = flip[r] * flip[c] * m.m[c][r];
  tinygltf::Node node;
  node.name = name;
  node.translation = {m.m[3][0], m.m[3][1], -m.m[3][2]};
  node.rotation = QuaternionOf(a);
  return node;
}

// The times of the run's frames in seconds, as the animation holds them; empty with a
// message when they are not times glTF can hold in increasing order.
std::vector<float> FrameTimes(const GltfScene& scene, std::string& error) {
  std::vector<float> times;
  if (!(scene.framesPerSecond > 0.0) || !std::isfinite(scene.framesPerSecond)) {
    error = "the frames per second must be a positive number";
    return times;
  }
  if (scene.frames.empty()) {
    error = "the run has no frames";
    return times;
  }
  for (const std::int32_t frame : scene.frames) {
    const float t = float(double(frame) / scene.framesPerSecond);
    if (t < 0.0f || (!times.empty() && !(t > times.back()))) {
      error = "frame " + std::to_string(frame) +
              " cannot be timed: the frames must increase from 0, each at a time of its own";
      return {};
    }
    times.push_back(t);
  }
  return times;
}

// The STEP scale animation of the frame nodes: each frame's keys, and the four shapes of
// values they take, made once and shared.
class FrameAnimation {
 public:
  FrameAnimation(GltfBuilder& builder, std::vector<float> times)
      : builder_(builder), times_(std::move(times)) {}

  // Shows node on frame i of the run only.
  void show(int node, std::size_t i) {
    const bool before = i > 0, after = i + 1 < times_.size();
    tinygltf::AnimationSampler sampler;
    sampler.interpolation = "STEP";
    sampler.input = input(i, before, after);
    sampler.output = output(before, after);
    tinygltf::AnimationChannel channel;
    channel.sampler = int(animation_.samplers.size());
    channel.target_node = node;
    channel.target_path = "scale";
    animation_.samplers.push_back(std::move(sampler));
    animation_.channels.push_back(std::move(channel));
  }

  void finish(const std::string& name) {
    if (animation_.channels.empty()) return;
    animation_.name = name;
    builder_.model().animations.push_back(std::move(animation_));
  }

 private:
  int input(std::size_t i, bool before, bool after) {
    if (const auto found = inputs_.find(i); found != inputs_.end()) return found->second;
    std::vector<float> keys;
    if (before) keys.push_back(times_.front());
    keys.push_back(times_[i]);
    if (after) keys.push_back(times_[i + 1]);
    return inputs_[i] = builder_.addFloats(keys, TINYGLTF_TYPE_SCALAR, 0, true);
  }

  int output(bool before, bool after) {
    int& made = outputs_[std::size_t(before) * 2 + std::size_t(after)];
    if (made >= 0) return made;
    // 0 before, 1 on the frame, 0 after: the keys input() gives.
    std::vector<float> scales(3 * (std::size_t(before) + 1 + std::size_t(after)), 0.0f);
    std::fill_n(scales.begin() + 3 * std::ptrdiff_t(before), 3, 1.0f);
    return made = builder_.addFloats(scales, TINYGLTF_TYPE_VEC3, 0, false);
  }

  GltfBuilder& builder_;
  std::vector<float> times_;
  tinygltf::Animation animation_;
  std::map<std::size_t, int> inputs_;  // by frame of the run
  std::array<int, 4> outputs_{-1, -1, -1, -1};
};

}  // namespace

bool SceneToGltf(const GltfScene& scene, GltfForm form, std::string& bytes, std::string& error) {
  std::vector<float> times = FrameTimes(scene, error);
  if (times.empty()) return false;
  GltfBuilder builder;
  std::vector<int> roots;
  for (const GltfSceneItem& item : scene.items)
    roots.push_back(builder.addNode(PlacedNode(item.name, item.placement)));

  FrameAnimation animation(builder, std::move(times));
  for (const GltfSceneFrame& bolt : scene.bolts) {
    const auto at = std::lower_bound(scene.frames.begin(), scene.frames.end(), bolt.frame);
    if (at == scene.frames.end() || *at != bolt.frame || !bolt.object) {
      error = bolt.name + ": frame " + std::to_string(bolt.frame) +
              (bolt.object ? " is not a frame of the run" : " has no frame file");
      return false;
    }
    int mesh = -1;
    if (!builder.addObjectMesh(*bolt.object, {}, bolt.name, mesh, error)) {
      error = bolt.name + ": " + error;
      return false;
    }
    if (mesh < 0) continue;
    const std::size_t i = std::size_t(at - scene.frames.begin());
    tinygltf::Node node = PlacedNode(bolt.name, bolt.placement);
    node.mesh = mesh;
    if (i > 0) node.scale = {0.0, 0.0, 0.0};
    const int index = builder.addNode(std::move(node));
    roots.push_back(index);
    animation.show(index, i);
  }
  animation.finish(scene.name);
  return builder.write(roots, form, bytes, error);
}

}  // namespace tqhost
