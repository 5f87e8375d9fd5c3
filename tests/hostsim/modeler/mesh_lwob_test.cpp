/*
 * Converts a mesh to an LWOB object and back, and checks the limit set by 16-bit point numbers.
 * Surface numbers start at 1 in order of first use, and a polygon without a surface name is given
 * "Default".
 */
#include "mesh_lwob.h"

#include <gtest/gtest.h>

namespace tqhost {
namespace {

TEST(MeshLwob, CurvesAndQuadsBecomePolygonsAndSurfacesAreListedInFirstUse) {
  Mesh m;
  for (int i = 0; i < 4; ++i) m.points.push_back({{double(i), 0.5, -1}, true});
  m.polygons.push_back({PolygonKind::Curve, {0, 1, 2}, "", 0});
  m.polygons.push_back({PolygonKind::Quad, {0, 1, 2, 3}, "Glow", 0});
  m.polygons.push_back({PolygonKind::Face, {3, 2}, "", 0});
  // Ten bytes with an explicit length, because the padded name has zeros inside. The chunk has to
  // pass through both conversions unchanged.
  m.surfaceChunks["Glow"] = std::string("Glow\0\0COLR", 10);
  LwobObject o;
  std::string error;
  ASSERT_TRUE(MeshToLwob(m, o, error)) << error;
  EXPECT_EQ(o.points, (std::vector<float>{0, 0.5f, -1, 1, 0.5f, -1, 2, 0.5f, -1, 3, 0.5f, -1}));
  ASSERT_EQ(o.polygons.size(), 3u);
  const std::span<const std::uint16_t> first = o.polygonPoints(0);
  EXPECT_EQ(std::vector<std::uint16_t>(first.begin(), first.end()),
            (std::vector<std::uint16_t>{0, 1, 2}));
  EXPECT_EQ(o.polygons[0].surface, 1);
  EXPECT_EQ(o.polygons[1].surface, 2);
  EXPECT_EQ(o.polygons[2].surface, 1);
  EXPECT_EQ(o.surfaceNames, (std::vector<std::string>{"Default", "Glow"}));
  // The mesh holds no chunk for this surface, so a minimal one with just the name is made.
  EXPECT_EQ(o.surfaceChunks[0], std::string("Default\0", 8));
  EXPECT_EQ(o.surfaceChunks[1], m.surfaceChunks["Glow"]);

  const Mesh back = LwobToMesh(o, true);
  ASSERT_EQ(back.points.size(), 4u);
  EXPECT_TRUE(back.points[2].selected);
  EXPECT_EQ(back.polygons[1].surface, "Glow");
  EXPECT_EQ(back.polygons[1].vertices, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(back.surfaceChunks.at("Glow"), m.surfaceChunks["Glow"]);
}

TEST(MeshLwob, RefusesAMeshBeyondSixteenBitPointNumbers) {
  Mesh m;
  // Sixteen bits number the points 0 to 65535, so 65536 points fit and one more does not. The
  // second half of the test uses the exact limit and its highest number.
  m.points.resize(65537);
  LwobObject o;
  std::string error;
  EXPECT_FALSE(MeshToLwob(m, o, error));
  EXPECT_NE(error.find("65536"), std::string::npos) << error;
  m.points.resize(65536);
  m.polygons.push_back({PolygonKind::Face, {65535, 0}, "", 0});
  EXPECT_TRUE(MeshToLwob(m, o, error)) << error;
  EXPECT_EQ(o.polygonPoints(0)[0], 65535);
}

}  // namespace
}  // namespace tqhost
