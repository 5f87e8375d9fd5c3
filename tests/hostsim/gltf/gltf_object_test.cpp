// Object files as glTF: read back with tinygltf's own loader, compared with the object.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "gltf_object.h"
#include "gltf_read_back.h"
#include "gltf_surface.h"
#include "lwob_file.h"

namespace tqhost {
namespace {

// A SURF chunk: the name, then sub-chunks given as id and data.
std::string Surf(const std::string& name,
                 std::initializer_list<std::pair<std::string, std::string>> subs) {
  // The minimal chunk already begins with the surface's name, so the sub-chunks can simply be
  // appended to it.
  std::string chunk = MinimalSurfaceChunk(name);
  for (const auto& [id, data] : subs) {
    chunk += id;
    // The size is two bytes, high byte first, and counts the data alone: a four-byte COLR gets 00
    // 04.
    chunk.push_back(char(data.size() >> 8));
    chunk.push_back(char(data.size() & 0xFF));
    chunk += data;
    // Data of odd length is followed by a zero byte that the size does not count, so the next id
    // starts at an even distance from this one.
    if (data.size() % 2) chunk.push_back('\0');
  }
  return chunk;
}

// Big-endian, as the chunk's numbers are: 640 is 0x0280 and gives the bytes 02 80. The braces
// build the string from its characters, so a zero byte is kept and the length is two for every
// value.
std::string U16(unsigned v) {
  return {char(v >> 8), char(v & 0xFF)};
}

// The float's own bits, high byte first: 4.0f is 0x40800000 and gives 40 80 00 00.
std::string F32(float f) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(f);
  return {char(b >> 24), char((b >> 16) & 0xFF), char((b >> 8) & 0xFF), char(b & 0xFF)};
}

// An asymmetric object: no two coordinates of a point alike, a segment, a quad and a curve.
LwobObject Asymmetric() {
  LwobObject o;
  // Six points, x, y and z each. Several tests rely on the numbering, 0 to 5, and on the number of
  // points.
  o.points = {1, 2, 3, 4, -5, 6, -7, 8, 9.5f, 0.25f, -11, 12, 13, 14, -15, 2, 7, 1};
  o.surfaceNames = {"Default"};
  o.surfaceChunks = {MinimalSurfaceChunk("Default")};
  o.addPolygon({0, 1});
  o.addPolygon({1, 2, 3, 4});
  // Nothing in the polygon itself marks it as a curve. Converted without curve flags it is a plain
  // triangle, which the tests of faces and normals count on.
  o.addPolygon({4, 5, 0});
  return o;
}

// Empty curve flags mean that no polygon is a curve; otherwise there must be one flag for each
// polygon. A failed conversion is recorded but does not stop the test, so the reader then reports
// the unreadable bytes as well.
GltfReadBack Convert(const LwobObject& o, const std::vector<bool>& curves = {},
                     GltfForm form = GltfForm::Binary) {
  std::string bytes, error;
  EXPECT_TRUE(ObjectToGltf(o, curves, "bolt", form, bytes, error)) << error;
  return GltfReadBack(bytes);
}

// Compares bit patterns rather than values, so that a lost sign of zero or the slightest rounding
// shows. The added point must come through although no polygon refers to it, because indices are
// point numbers and dropping a point would shift those after it.
TEST(GltfObject, PointsKeepTheirOrderWithZNegated) {
  LwobObject o = Asymmetric();
  o.points.insert(o.points.end(), {-0.5f, 1e-30f, 3e30f});  // a point no polygon uses
  const GltfReadBack back = Convert(o);
  ASSERT_EQ(back.model.meshes.size(), 1u);
  const std::vector<float> p = back.floats(back.attribute(0, "POSITION"));
  ASSERT_EQ(p.size(), o.points.size());
  for (std::size_t i = 0; i < p.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(p[i]),
              std::bit_cast<std::uint32_t>(i % 3 == 2 ? -o.points[i] : o.points[i]))
        << "coordinate " << i;
}

// The face's normal, as glTF's right-handed axes and counter-clockwise fronts make it from
// the converted points and indices, equals the host's, mirrored: the front stays the front.
TEST(GltfObject, FacesKeepTheirFrontThroughTheMirror) {
  const LwobObject o = Asymmetric();
  const GltfReadBack back = Convert(o);
  const tinygltf::Primitive& tris = back.primitive(0, TINYGLTF_MODE_TRIANGLES);
  // The quad 1, 2, 3, 4 fans into 1, 2, 3 and 1, 3, 4, which are stored as 1, 3, 2 and 1, 4, 3.
  // The triangle 4, 5, 0 becomes 4, 0, 5. The segment is in another primitive and adds nothing
  // here.
  const std::vector<std::uint32_t> idx = back.indices(tris.indices);
  // Fans from the first point, each triangle wound the other way.
  EXPECT_EQ(idx, (std::vector<std::uint32_t>{1, 3, 2, 1, 4, 3, 4, 0, 5}));

  // Coordinates are widened to double, which is exact for a float, so that the cross products can
  // be compared within 1e-9.
  auto host = [&](std::uint16_t i) {
    return std::array<double, 3>{o.points[3 * i], o.points[3 * i + 1], o.points[3 * i + 2]};
  };
  // The normal of the triangle a, b, c, not scaled to unit length: (b - a) x (c - a). Swapping b
  // and c turns it round.
  auto cross = [](std::array<double, 3> a, std::array<double, 3> b, std::array<double, 3> c) {
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return std::array<double, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                 u[0] * v[1] - u[1] * v[0]};
  };
  // Positions are taken from the mesh's first primitive, though the indices come from the
  // triangles. This works because each index is a point number of the whole object.
  const std::vector<float> p = back.floats(back.attribute(0, "POSITION"));
  auto gltf = [&](std::uint32_t i) {
    return std::array<double, 3>{p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  };
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    const auto mine = cross(gltf(idx[t]), gltf(idx[t + 1]), gltf(idx[t + 2]));
    // The same triangle in the host's order, which is the reverse of glTF's.
    const auto theirs = cross(host(std::uint16_t(idx[t])), host(std::uint16_t(idx[t + 2])),
                              host(std::uint16_t(idx[t + 1])));
    // Negating z in the points alone would turn a normal (x, y, z) into (-x, -y, z). The reversed
    // winding flips that to (x, y, -z), which is the host's normal seen in the mirror.
    EXPECT_NEAR(mine[0], theirs[0], 1e-9);
    EXPECT_NEAR(mine[1], theirs[1], 1e-9);
    EXPECT_NEAR(mine[2], -theirs[2], 1e-9);
  }
  // The triangle's normal attribute points the way its winding does.
  const std::vector<float> n = back.floats(tris.attributes.at("NORMAL"));
  // The last triangle, in its stored order 4, 0, 5.
  const auto face = cross(gltf(4), gltf(0), gltf(5));
  // Normals are stored per point, so point 5 has its own at offset 15. That normal is of unit
  // length, so the dot product divided by the face normal's length is the cosine of the angle
  // between them, and 1 means the same direction.
  const double dot = face[0] * n[3 * 5] + face[1] * n[3 * 5 + 1] + face[2] * n[3 * 5 + 2];
  const double length = std::sqrt(face[0] * face[0] + face[1] * face[1] + face[2] * face[2]);
  EXPECT_NEAR(dot / length, 1.0, 1e-6);  // point 5 lies on that face only
}

TEST(GltfObject, NormalsAreUnitAndStraightUpWhereNoFaceGivesOne) {
  const GltfReadBack back = Convert(Asymmetric());
  const std::vector<float> n =
      back.floats(back.primitive(0, TINYGLTF_MODE_TRIANGLES).attributes.at("NORMAL"));
  // One normal for each of the six points, three floats each.
  ASSERT_EQ(n.size(), 18u);
  for (std::size_t i = 0; i < n.size(); i += 3)
    EXPECT_NEAR(std::sqrt(n[i] * n[i] + n[i + 1] * n[i + 1] + n[i + 2] * n[i + 2]), 1.0, 1e-6);
  // An object without faces has no normals at all.
  LwobObject lines;
  lines.points = {0, 0, 0, 1, 1, 1};
  lines.surfaceNames = {"Default"};
  // A single segment, so the mesh's first primitive is the line one.
  lines.addPolygon({0, 1});
  const GltfReadBack l = Convert(lines);
  EXPECT_EQ(l.model.meshes[0].primitives[0].attributes.count("NORMAL"), 0u);

  LwobObject mixed = lines;
  // Points 1, 2 and 3 are (1, 1, 1), (2, 2, 2) and (3, 3, 3), all on one line. Their cross product
  // is zero and cannot be scaled to unit length.
  mixed.points.insert(mixed.points.end(), {2, 2, 2, 3, 3, 3});
  mixed.addPolygon({1, 2, 3});  // no area: its points get no direction
  const GltfReadBack m = Convert(mixed);
  // All four normals are the fallback (0, 1, 0): point 0 is on no face, the others only on the one
  // without area. A zero vector would not do, as glTF asks for normals of unit length.
  const std::vector<float> up =
      m.floats(m.primitive(0, TINYGLTF_MODE_TRIANGLES).attributes.at("NORMAL"));
  EXPECT_EQ(up, (std::vector<float>{0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}));
}

// A set of polygons over the points of Asymmetric, with the number of indices expected in each
// mode, summed over the primitives.
struct KindCase {
  const char* name;
  std::vector<std::vector<std::uint16_t>> polygons;
  std::vector<bool> curves;
  // These count indices, not polygons. A run of n points gives 2(n - 1) line indices and a face of
  // n points gives 3(n - 2), so the same five points make 8 as a curve and 9 as a face.
  std::size_t lineIndices, triangleIndices, pointIndices;
};

TEST(GltfObject, PolygonsGoToTheirMode) {
  // In the last case the segment gives 2 line indices and the flagged triangle 4, together 6; the
  // unflagged triangle gives 3 and the single point 1. The flag decides for three points or more,
  // while a segment is a line without one.
  const KindCase cases[] = {
      {"segments", {{0, 1}, {1, 2}}, {}, 4, 0, 0},
      {"a curve is its segments", {{0, 1, 2, 3, 4}}, {true}, 8, 0, 0},
      {"the same polygon as a face", {{0, 1, 2, 3, 4}}, {false}, 0, 9, 0},
      {"without flags, faces", {{0, 1, 2, 3}}, {}, 0, 6, 0},
      {"a point", {{3}}, {}, 0, 0, 1},
      {"all at once", {{0, 1}, {0, 1, 2}, {2, 3, 4}, {5}}, {false, true, false, false}, 6, 3, 1},
  };
  for (const KindCase& c : cases) {
    LwobObject o = Asymmetric();
    // Both lists are emptied so that only the case's own polygons remain. The points stay, and the
    // cases may use the numbers 0 to 5.
    o.polygons.clear();
    o.vertices.clear();
    for (const auto& v : c.polygons) o.addPolygon(v);
    const GltfReadBack back = Convert(o, c.curves);
    // Indexed by the glTF mode itself, whose values run from 0 for points to 6 for triangle fans.
    std::size_t counts[7] = {};
    for (const tinygltf::Primitive& p : back.model.meshes[0].primitives)
      counts[p.mode] += back.model.accessors[std::size_t(p.indices)].count;
    EXPECT_EQ(counts[TINYGLTF_MODE_LINE], c.lineIndices) << c.name;
    EXPECT_EQ(counts[TINYGLTF_MODE_TRIANGLES], c.triangleIndices) << c.name;
    EXPECT_EQ(counts[TINYGLTF_MODE_POINTS], c.pointIndices) << c.name;
  }
}

TEST(GltfObject, OnePrimitiveOfEachModePerSurfaceInSurfaceOrder) {
  LwobObject o = Asymmetric();
  o.polygons.clear();
  o.vertices.clear();
  o.surfaceNames = {"Blue", "Red"};
  o.surfaceChunks = {Surf("Blue", {{"COLR", "\x40\x80\xff\0"}}),
                     Surf("Red", {{"COLR", "\xff\0\0\0"}})};
  // The second argument is the surface number, counted from 1: 2 is Red and 1 is Blue. The
  // polygons are added out of surface order and mixed, so the order of the primitives cannot come
  // from them.
  o.addPolygon({0, 1}, 2);
  o.addPolygon({1, 2, 3}, 1);
  o.addPolygon({2, 3}, 1);
  o.addPolygon({3, 4}, 2);
  const GltfReadBack back = Convert(o);
  const auto& prims = back.model.meshes[0].primitives;
  // Blue has lines and triangles and Red has lines alone, and no empty primitive is written for a
  // mode that a surface does not use.
  ASSERT_EQ(prims.size(), 3u);
  const auto& mats = back.model.materials;
  EXPECT_EQ(mats[std::size_t(prims[0].material)].name, "Blue");
  EXPECT_EQ(prims[0].mode, TINYGLTF_MODE_LINE);
  // Blue's lines come before its triangles although the triangle was added first.
  EXPECT_EQ(back.indices(prims[0].indices), (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(prims[1].mode, TINYGLTF_MODE_TRIANGLES);
  EXPECT_EQ(mats[std::size_t(prims[1].material)].name, "Blue");
  EXPECT_EQ(mats[std::size_t(prims[2].material)].name, "Red");
  // Red's two segments, added first and last, share one primitive and keep their order.
  EXPECT_EQ(back.indices(prims[2].indices), (std::vector<std::uint32_t>{0, 1, 3, 4}));
  // With both surfaces named, no default material is added beside them.
  EXPECT_EQ(mats.size(), 2u);
}

// A SURF chunk and the look expected of it. Colour components run from 0 to 1, and a luminosity of
// 1 stands for 100%.
struct LookCase {
  const char* name;
  std::string chunk;
  std::array<double, 3> color;
  double luminosity;
};

// LUMI is a whole number with 256 as 100%, so 128 gives 0.5 and 640 gives 2.5. VLUM is a float
// taken as it is, and replaces LUMI whichever comes first, unless it is negative: then LUMI's 64
// still gives 0.25.
TEST(GltfSurface, ColourAndLuminosityFromTheSurfChunk) {
  // Strings holding zero bytes are given with their length, since a plain literal would end at the
  // first zero. The cut COLR announces 64 bytes and has none, so reading stops there but keeps the
  // LUMI found before it. The two-byte COLR lacks a blue component and leaves the surface white.
  const LookCase cases[] = {
      {"no description: white, glowing", MinimalSurfaceChunk("Default"), {1, 1, 1}, 1.0},
      {"COLR",
       Surf("Blue", {{"COLR", std::string("\x40\x80\xff\0", 4)}}),
       {64 / 255.0, 128 / 255.0, 1},
       1.0},
      {"LUMI of 50%", Surf("Dim", {{"LUMI", U16(128)}}), {1, 1, 1}, 0.5},
      {"LUMI over 100%", Surf("Hot", {{"LUMI", U16(640)}}), {1, 1, 1}, 2.5},
      {"VLUM wins, before or after LUMI",
       Surf("V", {{"VLUM", F32(3.5f)}, {"LUMI", U16(128)}}),
       {1, 1, 1},
       3.5},
      {"VLUM after LUMI", Surf("V", {{"LUMI", U16(128)}, {"VLUM", F32(0.25f)}}), {1, 1, 1}, 0.25},
      {"a VLUM below zero says nothing",
       Surf("N", {{"LUMI", U16(64)}, {"VLUM", F32(-1)}}),
       {1, 1, 1},
       0.25},
      {"other sub-chunks are passed over",
       Surf("Mix",
            {{"FLAG", U16(4)}, {"DIFF", U16(200)}, {"COLR", std::string("\x0a\x14\x1e\0", 4)}}),
       {10 / 255.0, 20 / 255.0, 30 / 255.0},
       1.0},
      {"a sub-chunk that runs past the end ends them",
       Surf("Cut", {{"LUMI", U16(128)}}) + std::string("COLR\0\x40", 6),
       {1, 1, 1},
       0.5},
      {"too short a COLR is none", Surf("Short", {{"COLR", "\x10\x20"}}), {1, 1, 1}, 1.0},
  };
  for (const LookCase& c : cases) {
    const SurfaceLook look = SurfaceLookOf(c.chunk);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(look.color[i], c.color[i]) << c.name;
    EXPECT_DOUBLE_EQ(look.luminosity, c.luminosity) << c.name;
  }
}

// The emissive factor is colour times luminosity while the luminosity is at most 1. glTF limits
// the factor to 1, so a brighter surface keeps its plain colour there and puts the luminosity into
// the emissive strength extension.
TEST(GltfObject, EachSurfaceIsAnEmissiveMaterial) {
  LwobObject o = Asymmetric();
  o.polygons.clear();
  o.vertices.clear();
  o.surfaceNames = {"Default", "Dim", "Hot"};
  o.surfaceChunks = {MinimalSurfaceChunk("Default"),
                     Surf("Dim", {{"COLR", std::string("\xff\x80\0\0", 4)}, {"LUMI", U16(64)}}),
                     Surf("Hot", {{"COLR", std::string("\0\0\xff\0", 4)}, {"VLUM", F32(4)}})};
  // One segment for each surface, so that all three materials are in use.
  for (std::int32_t s = 1; s <= 3; ++s) o.addPolygon({std::uint16_t(s), std::uint16_t(s + 1)}, s);
  const GltfReadBack back = Convert(o);
  const auto& m = back.model.materials;
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].name, "Default");
  EXPECT_EQ(m[0].pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(m[0].emissiveFactor, (std::vector<double>{1, 1, 1}));
  // Has to be written out, because glTF takes a missing metallic factor as 1.
  EXPECT_EQ(m[0].pbrMetallicRoughness.metallicFactor, 0.0);
  EXPECT_TRUE(m[0].extensions.empty());
  // Dim's green is 0x80, or 128 of 255. Its LUMI of 64 is a quarter, so each colour component is
  // multiplied by 0.25.
  const double r = 128 / 255.0;
  EXPECT_EQ(m[1].pbrMetallicRoughness.baseColorFactor, (std::vector<double>{1, r, 0, 1}));
  EXPECT_EQ(m[1].emissiveFactor, (std::vector<double>{0.25, r * 0.25, 0}));
  EXPECT_TRUE(m[1].extensions.empty());
  // Hot has a luminosity of 4: the factor stays at pure blue and the strength carries the 4.
  EXPECT_EQ(m[2].emissiveFactor, (std::vector<double>{0, 0, 1}));
  ASSERT_EQ(m[2].extensions.count("KHR_materials_emissive_strength"), 1u);
  EXPECT_EQ(m[2].extensions.at("KHR_materials_emissive_strength")
                .Get("emissiveStrength")
                .GetNumberAsDouble(),
            4.0);
  EXPECT_EQ(back.model.extensionsUsed,
            (std::vector<std::string>{"KHR_materials_emissive_strength"}));
  // The extension is used but not required, so a viewer that does not know it can still open the
  // file and shows the surface at strength 1.
  EXPECT_TRUE(back.model.extensionsRequired.empty());
}

TEST(GltfObject, ASurfaceSrfsDoesNotNameIsTheDefault) {
  LwobObject o = Asymmetric();
  o.polygons.clear();
  o.vertices.clear();
  // Surface 3 of an object that names one. The polygon is kept, with the white, glowing default
  // material.
  o.addPolygon({0, 1}, 3);
  const GltfReadBack back = Convert(o);
  ASSERT_EQ(back.model.materials.size(), 1u);
  EXPECT_EQ(back.model.materials[0].name, "Default");
  EXPECT_EQ(back.model.materials[0].emissiveFactor, (std::vector<double>{1, 1, 1}));
}

// With 65535 points the highest number is 65534 and fits a short index. With 65536 it is 65535,
// which glTF keeps out of short indices because it is the primitive restart value, so the indices
// become 32 bits wide.
TEST(GltfObject, IndicesAreShortWhileEveryPointNumberFitsBelow65535) {
  for (const std::size_t points : {std::size_t(65535), std::size_t(65536)}) {
    LwobObject o;
    o.points.assign(3 * points, 0.0f);
    // Each point has its own x, so that no two are the same.
    for (std::size_t i = 0; i < points; ++i) o.points[3 * i] = float(i);
    o.surfaceNames = {"Default"};
    // Uses the last point, which is the number that decides the width. 65535 is also the highest
    // that a polygon's 16-bit point number can hold.
    o.addPolygon({0, std::uint16_t(points - 1)});
    const GltfReadBack back = Convert(o);
    const auto& accessor =
        back.model.accessors[std::size_t(back.model.meshes[0].primitives[0].indices)];
    EXPECT_EQ(accessor.componentType, points < 65536 ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
                                                     : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    EXPECT_EQ(back.indices(back.model.meshes[0].primitives[0].indices),
              (std::vector<std::uint32_t>{0, std::uint32_t(points - 1)}));
  }
}

TEST(GltfObject, TheSameBytesEveryTimeInEitherForm) {
  const LwobObject o = Asymmetric();
  for (const GltfForm form : {GltfForm::Binary, GltfForm::Text}) {
    std::string first, second, error;
    ASSERT_TRUE(ObjectToGltf(o, {}, "bolt", form, first, error));
    ASSERT_TRUE(ObjectToGltf(o, {}, "bolt", form, second, error));
    EXPECT_EQ(first, second);
    // Two conditions compared: the binary form must begin with the magic word and the text form
    // must not.
    EXPECT_EQ(first.substr(0, 4) == "glTF", form == GltfForm::Binary);
    const GltfReadBack back(first);
    EXPECT_EQ(back.model.asset.version, "2.0");
    EXPECT_EQ(back.model.asset.generator, "Thunderquill");
    EXPECT_EQ(back.model.nodes[0].name, "bolt");
    EXPECT_EQ(back.model.meshes[0].name, "bolt");
  }
}

// glTF allows neither a mesh without primitives nor an empty buffer, so both are left out, and the
// object's point with them. The node remains, and a mesh of -1 is tinygltf's way of saying none.
TEST(GltfObject, AnObjectWithoutPolygonsIsANodeWithoutAMesh) {
  LwobObject o;
  o.points = {0, 0, 0};
  const GltfReadBack back = Convert(o);
  EXPECT_TRUE(back.model.meshes.empty());
  EXPECT_TRUE(back.model.buffers.empty());
  ASSERT_EQ(back.model.nodes.size(), 1u);
  EXPECT_EQ(back.model.nodes[0].mesh, -1);
}

// A refusal returns false, names the cause and leaves the output bytes as they were.
TEST(GltfObject, RefusesWhatItCannotConvert) {
  std::string bytes = "kept", error;
  LwobObject o = Asymmetric();
  // One flag for three polygons.
  EXPECT_FALSE(ObjectToGltf(o, {true}, "bolt", GltfForm::Binary, bytes, error));
  EXPECT_NE(error.find("curve flags"), std::string::npos) << error;
  // Copied before the bad polygon is added below, so that each object has a single fault.
  LwobObject infinite = o;
  // Value 4 is the y of point 1. The space after the number in the expected text keeps it from
  // matching point 10 and the like.
  infinite.points[4] = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(ObjectToGltf(infinite, {}, "bolt", GltfForm::Binary, bytes, error));
  EXPECT_NE(error.find("point 1 "), std::string::npos) << error;
  // The object has points 0 to 5. The new polygon is its fourth, which the message counts from 0
  // as 3.
  o.addPolygon({0, 9});
  EXPECT_FALSE(ObjectToGltf(o, {}, "bolt", GltfForm::Binary, bytes, error));
  EXPECT_NE(error.find("polygon 3"), std::string::npos) << error;
  EXPECT_EQ(bytes, "kept");
}

// The last extension alone counts, in either case, and has to match as a whole. A name without a
// dot has none.
TEST(GltfObject, TheFormFollowsTheExtension) {
  const std::pair<const char*, std::optional<GltfForm>> cases[] = {
      {"out/bolt.glb", GltfForm::Binary}, {"BOLT.GLB", GltfForm::Binary},
      {"bolt.gltf", GltfForm::Text},      {"a.b.GlTf", GltfForm::Text},
      {"bolt.lwo", std::nullopt},         {"glb", std::nullopt},
      {"bolt.glb.lwo", std::nullopt},     {"bolt.gltf2", std::nullopt},
  };
  for (const auto& [path, form] : cases) EXPECT_EQ(GltfFormOf(path), form) << path;
}

}  // namespace
}  // namespace tqhost
