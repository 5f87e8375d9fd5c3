// A render as one animated glTF file, from frames made here.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "gltf_read_back.h"
#include "gltf_scene.h"
#include "lwob_file.h"

namespace tqhost {
namespace {

constexpr double kPi = 3.14159265358979323846;

// From the origin to (length, 1, 2), so the length tells one test object from another.
LwobObject Segment(float length) {
  LwobObject o;
  o.points = {0, 0, 0, length, 1, 2};
  o.surfaceNames = {"Default"};
  o.surfaceChunks = {MinimalSurfaceChunk("Default")};
  o.addPolygon({0, 1});
  return o;
}

// A host placement: the rotation fills the upper rows and the translation is the fourth. The axis
// may have any length but zero, and the angle is in degrees.
tq::Matrix4x3 Placement(tq::Vector3 axis, double degrees, tq::Vector3 at) {
  tq::Matrix4x3 m;
  m.setRotation(tq::normalize(axis), degrees * kPi / 180.0);
  m.m[3][0] = at.x, m.m[3][1] = at.y, m.m[3][2] = at.z;
  return m;
}

// Where a node puts a point of its own (glTF axes): rotation, then translation.
std::array<double, 3> Apply(const tinygltf::Node& node, std::array<double, 3> p) {
  // glTF stores a quaternion as x, y, z, w. The formula holds for unit quaternions, and the node's
  // scale is left out. A rotation and a translation must be present in the file even for an item
  // that is not turned, since both are read without a check.
  const double x = node.rotation[0], y = node.rotation[1], z = node.rotation[2],
               w = node.rotation[3];
  // v + 2w(q x v) + 2 q x (q x v)
  const double t[3] = {2 * (y * p[2] - z * p[1]), 2 * (z * p[0] - x * p[2]),
                       2 * (x * p[1] - y * p[0])};
  // For a half turn about y, q is (0, 1, 0, 0). The point (1, 0, 0) gives t = (0, 0, -2) and q x t
  // = (-2, 0, 0), so it lands at (-1, 0, 0) before the translation.
  return {p[0] + w * t[0] + (y * t[2] - z * t[1]) + node.translation[0],
          p[1] + w * t[1] + (z * t[0] - x * t[2]) + node.translation[1],
          p[2] + w * t[2] + (x * t[1] - y * t[0]) + node.translation[2]};
}

// Null when the conversion fails, with the failure recorded, so callers have to check it before
// they use the model.
std::unique_ptr<GltfReadBack> Convert(const GltfScene& scene) {
  std::string bytes, error;
  if (!SceneToGltf(scene, GltfForm::Binary, bytes, error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return std::make_unique<GltfReadBack>(bytes);
}

// Nodes are placed as the host places the item, seen through the mirror of the z axis: the
// rotations include half turns, where a quaternion is found from another of its components.
TEST(GltfScene, NodesStandWhereTheHostPlacesTheirItems) {
  // The three half turns have w at 0 and a different axis component at 1. The turn of 120 degrees
  // about (1, 1, 1) makes all four components 0.5, so none is largest, and at 250 degrees the
  // cosine of the half angle is negative.
  const struct {
    tq::Vector3 axis;
    double degrees;
  } turns[] = {{{0, 1, 0}, 0},   {{0, 1, 0}, 90},  {{1, 0, 0}, 180},  {{0, 1, 0}, 180},
               {{0, 0, 1}, 180}, {{1, 1, 1}, 120}, {{1, -2, 3}, 250}, {{0.3, 0.1, -1}, -75}};
  GltfScene scene;
  scene.framesPerSecond = 24;
  // The scene has no bolts, but a run without frames would be refused.
  scene.frames = {1};
  for (const auto& turn : turns)
    scene.items.push_back({"item", Placement(turn.axis, turn.degrees, {1.5, -2, 7})});
  std::string bytes, error;
  ASSERT_TRUE(SceneToGltf(scene, GltfForm::Binary, bytes, error)) << error;
  const GltfReadBack back(bytes);
  ASSERT_EQ(back.model.nodes.size(), std::size(turns));
  const tq::Vector3 local{0.25, -3, 2};
  for (std::size_t i = 0; i < std::size(turns); ++i) {
    const tinygltf::Node& node = back.model.nodes[i];
    EXPECT_EQ(node.mesh, -1);
    EXPECT_EQ(node.name, "item");
    // The host places the point in its own axes. The node gets the same point with z negated and
    // must give the same place with z negated.
    const tq::Vector3 host = tq::transformPoint(local, scene.items[i].placement);
    const auto gltf = Apply(node, {local.x, local.y, -local.z});
    EXPECT_NEAR(gltf[0], host.x, 1e-12) << "turn " << i;
    EXPECT_NEAR(gltf[1], host.y, 1e-12) << "turn " << i;
    EXPECT_NEAR(gltf[2], -host.z, 1e-12) << "turn " << i;
    const auto& q = node.rotation;
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0, 1e-15);
  }
}

// Three frames of a run of four, two carriers; one frame file without a bolt.
GltfScene FourFrameRun(const LwobObject& a, const LwobObject& b, const LwobObject& empty) {
  // The bolts hold pointers to the caller's objects, which must outlive the scene.
  GltfScene scene;
  scene.name = "storm";
  scene.framesPerSecond = 24;
  scene.frames = {2, 4, 6, 8};
  scene.items = {{"Cloud", Placement({0, 1, 0}, 0, {0, 10, 0})},
                 {"Ball", Placement({0, 1, 0}, 0, {})}};
  const tq::Matrix4x3 still = Placement({0, 1, 0}, 0, {0, 10, 0});
  // Listed by carrier, not by frame. Cloud.6 has an object without polygons and so should get no
  // node, and frame 4 has two bolts.
  scene.bolts = {{2, "Cloud.2", &a, still},
                 {4, "Cloud.4", &b, Placement({0, 1, 0}, 90, {1, 10, 2})},
                 {6, "Cloud.6", &empty, still},
                 {8, "Cloud.8", &a, still},
                 {4, "Seeker.4", &b, still}};
  return scene;
}

TEST(GltfScene, EachBoltShowsOnItsFrameOnly) {
  const LwobObject a = Segment(1), b = Segment(2);
  LwobObject empty;
  empty.points = {0, 0, 0};
  const auto back = Convert(FourFrameRun(a, b, empty));
  ASSERT_TRUE(back);
  const tinygltf::Model& m = back->model;

  // The items, then a node per frame file with a bolt, each with its mesh.
  ASSERT_EQ(m.nodes.size(), 6u);
  // Every node is a root of the scene; bolts are not children of their carriers.
  EXPECT_EQ(m.scenes[0].nodes, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  const char* names[] = {"Cloud", "Ball", "Cloud.2", "Cloud.4", "Cloud.8", "Seeker.4"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(m.nodes[i].name, names[i]);
  // Cloud.2 and Cloud.8 come from the same object, yet each has its own mesh.
  EXPECT_EQ(m.meshes.size(), 4u);
  EXPECT_EQ(m.meshes[std::size_t(m.nodes[3].mesh)].name, "Cloud.4");
  // Outside the animation the first frame's bolts show.
  EXPECT_TRUE(m.nodes[2].scale.empty());
  // A scale of zero hides a bolt. The first frame's bolt has no scale written, which means 1.
  EXPECT_EQ(m.nodes[3].scale, (std::vector<double>{0, 0, 0}));

  ASSERT_EQ(m.animations.size(), 1u);
  const tinygltf::Animation& anim = m.animations[0];
  EXPECT_EQ(anim.name, "storm");
  ASSERT_EQ(anim.channels.size(), 4u);
  // A key's time is the frame number divided by the frames per second, worked out in double and
  // then rounded to float. The test does the same, because the times are compared exactly.
  const float t2 = float(2 / 24.0), t4 = float(4 / 24.0), t6 = float(6 / 24.0),
              t8 = float(8 / 24.0);
  // Each bolt is hidden from the run's first frame, shown on its own, and hidden from the next
  // frame of the run. Cloud.2 is on the first frame and needs no hidden key before it; Cloud.8 is
  // on the last and needs none after it. Each key has three scale values.
  const struct {
    int node;
    std::vector<float> times, scales;
  } expected[] = {
      {2, {t2, t4}, {1, 1, 1, 0, 0, 0}},
      {3, {t2, t4, t6}, {0, 0, 0, 1, 1, 1, 0, 0, 0}},  // hidden again at 6, which has no bolt
      {4, {t2, t8}, {0, 0, 0, 1, 1, 1}},
      {5, {t2, t4, t6}, {0, 0, 0, 1, 1, 1, 0, 0, 0}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const tinygltf::AnimationChannel& c = anim.channels[i];
    const tinygltf::AnimationSampler& s = anim.samplers[std::size_t(c.sampler)];
    EXPECT_EQ(c.target_node, expected[i].node);
    EXPECT_EQ(c.target_path, "scale");
    // STEP holds a value until the next key. Linear interpolation would let the bolt grow and
    // shrink between frames.
    EXPECT_EQ(s.interpolation, "STEP");
    EXPECT_EQ(back->floats(s.input), expected[i].times) << "channel " << i;
    EXPECT_EQ(back->floats(s.output), expected[i].scales) << "channel " << i;
    const tinygltf::Accessor& input = m.accessors[std::size_t(s.input)];
    // glTF requires the bounds of the key times on the input accessor.
    EXPECT_EQ(input.minValues, (std::vector<double>{expected[i].times.front()}));
    EXPECT_EQ(input.maxValues, (std::vector<double>{expected[i].times.back()}));
  }
  // Frames share their keys and materials are shared by the same surface.
  EXPECT_EQ(anim.samplers[1].input, anim.samplers[3].input);
  // Cloud.4 and Seeker.4 are both shown on frame 4, so one pair of accessors serves both.
  EXPECT_EQ(anim.samplers[1].output, anim.samplers[3].output);
  EXPECT_EQ(m.materials.size(), 1u);

  // The frame file's points, as an object's are.
  const std::vector<float> p =
      back->floats(back->attribute(std::size_t(m.nodes[3].mesh), "POSITION"));
  // Float comparison takes -0 and 0 as equal, so the sign written for the first z is not tested
  // here.
  EXPECT_EQ(p, (std::vector<float>{0, 0, -0.0f, 2, 1, -2}));
  // A tolerance of 0 asks for the exact value: the host's z of 2, mirrored.
  EXPECT_NEAR(m.nodes[3].translation[2], -2.0, 0.0);
}

// Frame 10 at 30 frames per second stays at a third of a second instead of moving to 0. As the
// sole frame it needs one key, at full scale.
TEST(GltfScene, ASliceKeepsTheTimesOfTheWholeRun) {
  const LwobObject a = Segment(1);
  GltfScene scene;
  scene.framesPerSecond = 30;
  scene.frames = {10};
  scene.bolts = {{10, "Cloud.10", &a, Placement({0, 1, 0}, 0, {})}};
  const auto back = Convert(scene);
  ASSERT_TRUE(back);
  const tinygltf::AnimationSampler& s = back->model.animations.at(0).samplers.at(0);
  EXPECT_EQ(back->floats(s.input), (std::vector<float>{float(10 / 30.0)}));
  EXPECT_EQ(back->floats(s.output), (std::vector<float>{1, 1, 1}));
}

TEST(GltfScene, TheSameBytesEveryTime) {
  const LwobObject a = Segment(1), b = Segment(2), empty;
  std::string first, second, error;
  // The scene is built anew for each call, so nothing can be carried over in it from the first
  // conversion.
  ASSERT_TRUE(SceneToGltf(FourFrameRun(a, b, empty), GltfForm::Binary, first, error));
  ASSERT_TRUE(SceneToGltf(FourFrameRun(a, b, empty), GltfForm::Binary, second, error));
  EXPECT_EQ(first, second);
}

// NaN has a case of its own because it fails every comparison, so a test for zero or less would
// let it through. With no frames the bolt's frame is missing too, and the message shows that the
// frame list is checked first. The frames -1 and 1 are in order, so the sign alone is at fault.
TEST(GltfScene, RefusesARunItCannotTime) {
  const LwobObject a = Segment(1);
  const struct {
    const char* name;
    double fps;
    std::vector<std::int32_t> frames;
    std::int32_t boltFrame;
    const char* message;
  } cases[] = {
      {"no frames per second", 0, {1}, 1, "frames per second"},
      {"not a number", std::nan(""), {1}, 1, "frames per second"},
      {"no frames", 24, {}, 1, "no frames"},
      {"frames out of order", 24, {1, 3, 2}, 1, "frame 2"},
      {"a frame before 0", 24, {-1, 1}, 1, "frame -1"},
      {"a bolt of another frame", 24, {1, 2}, 5, "frame 5 is not a frame of the run"},
  };
  for (const auto& c : cases) {
    GltfScene scene;
    scene.framesPerSecond = c.fps;
    scene.frames = c.frames;
    scene.bolts = {{c.boltFrame, "Cloud", &a, Placement({0, 1, 0}, 0, {})}};
    // Filled beforehand, to show that a refusal leaves the output untouched.
    std::string bytes = "kept", error;
    EXPECT_FALSE(SceneToGltf(scene, GltfForm::Binary, bytes, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(bytes, "kept") << c.name;
  }
}

}  // namespace
}  // namespace tqhost
