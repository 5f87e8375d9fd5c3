// Writes a small render as SceneToGltf makes it, for the glTF validator and Blender to read and
// to compare with sample.glb here, which every platform must write byte for byte: two
// carriers over five frames (a frame without a bolt among them), lines on two surfaces, a
// tube with a glowing surface, items turned every way.
//
//   write_sample_scene OUT.glb|OUT.gltf
#include <array>
#include <cstdio>
#include <string>

#include "file_io.h"
#include "gltf_scene.h"
#include "lwob_file.h"

namespace {

using tqhost::LwobObject;

std::string Colour(const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
  return tqhost::MinimalSurfaceChunk(name) + std::string("COLR\0\x04", 6) +
         std::string{char(r), char(g), char(b), '\0'} + std::string("LUMI\0\x02\x03\x00", 8);
}

// A jagged line of segments on the first surface, a branch on the second.
LwobObject Lines(int frame) {
  LwobObject o;
  for (int i = 0; i < 8; ++i)
    o.points.insert(o.points.end(),
                    {0.3f * float((i * frame) % 3), -float(i), 0.2f * float(i % 2)});
  o.surfaceNames = {"Default", "Violet"};
  o.surfaceChunks = {tqhost::MinimalSurfaceChunk("Default"), Colour("Violet", 176, 96, 255)};
  for (std::uint16_t i = 0; i + 1 < 5; ++i) o.addPolygon({i, std::uint16_t(i + 1)});
  for (std::uint16_t i = 5; i + 1 < 8; ++i) o.addPolygon({i, std::uint16_t(i + 1)}, 2);
  return o;
}

// A closed square tube of three rings.
LwobObject Tube() {
  LwobObject o;
  for (int ring = 0; ring < 3; ++ring)
    for (int k = 0; k < 4; ++k)
      o.points.insert(o.points.end(), {k == 1 || k == 2 ? 0.5f : -0.5f, -2.0f * float(ring),
                                       k >= 2 ? 0.5f : -0.5f});
  o.surfaceNames = {"Hot"};
  o.surfaceChunks = {Colour("Hot", 64, 128, 255)};
  o.addPolygon({3, 2, 1, 0});
  for (std::uint16_t r = 0; r < 2; ++r)
    for (std::uint16_t k = 0; k < 4; ++k) {
      const std::uint16_t a = std::uint16_t(4 * r + k), b = std::uint16_t(4 * r + (k + 1) % 4);
      o.addPolygon({a, b, std::uint16_t(b + 4), std::uint16_t(a + 4)});
    }
  o.addPolygon({8, 9, 10, 11});
  return o;
}

// A turn about +Y then +X by angles whose cosines and sines are exact ratios (Pythagorean
// triples), then a move: no sine or cosine of a library enters the file, so every platform
// writes the same bytes.
tq::Matrix4x3 Turned(std::array<int, 3> yaw, std::array<int, 3> tilt, tq::Vector3 at) {
  const double cy = yaw[0] / double(yaw[2]), sy = yaw[1] / double(yaw[2]);
  const double cx = tilt[0] / double(tilt[2]), sx = tilt[1] / double(tilt[2]);
  tq::Matrix4x3 y, x;
  y.setRows({cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}, {0, 0, 0});
  x.setRows({1, 0, 0}, {0, cx, sx}, {0, -sx, cx}, at);
  return tq::multiply(y, x);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_sample_scene OUT.glb|OUT.gltf\n", stderr);
    return 2;
  }
  const std::string out = argv[1];
  const std::optional<tqhost::GltfForm> form = tqhost::GltfFormOf(out);
  if (!form) {
    std::fputs("write_sample_scene: the file must end in .glb or .gltf\n", stderr);
    return 2;
  }
  const LwobObject lines[] = {Lines(1), Lines(2), Lines(3)}, tube = Tube();
  LwobObject nothing;
  nothing.points = {0, 0, 0};
  tqhost::GltfScene scene;
  scene.name = "sample";
  scene.framesPerSecond = 24;
  scene.frames = {1, 2, 3, 4, 5};
  constexpr std::array<int, 3> still{1, 0, 1}, half{-1, 0, 1},
      triples[] = {{3, 4, 5}, {5, 12, 13}, {8, 15, 17}, {7, 24, 25}, {20, 21, 29}};
  scene.items = {{"Cloud", Turned(still, still, {0, 12, 0})},
                 {"Ball", Turned({3, -4, 5}, {5, 12, 13}, {-8, 0.5, 2})},
                 {"Eye", Turned(half, still, {0, 2, -14})}};
  for (int f = 1; f <= 5; ++f) {
    const tq::Matrix4x3 at = Turned(triples[f - 1], {20, 21, 29}, {double(f), 12, -double(f)});
    const std::string frame = std::to_string(f);
    scene.bolts.push_back({f, "Cloud." + frame, f == 3 ? &nothing : &lines[f % 3], at});
    scene.bolts.push_back({f, "Spire." + frame, &tube, Turned(still, still, {5, 3, -4})});
  }
  std::string bytes, error, why;
  if (!tqhost::SceneToGltf(scene, *form, bytes, error)) {
    std::fprintf(stderr, "write_sample_scene: %s\n", error.c_str());
    return 1;
  }
  if (!tq::ReplaceFile(out, bytes, tq::FileMode::Binary, why)) {
    std::fprintf(stderr, "write_sample_scene: cannot write %s: %s\n", out.c_str(), why.c_str());
    return 1;
  }
  return 0;
}
