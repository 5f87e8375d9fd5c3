/*
 * Plays the module's part against an ObjectImport by calling the functions of its record, then
 * looks at the mesh collected. A bolt is handed over as begin, points, polygons and done. Calls
 * that are out of order or have unusable arguments are counted and add nothing to the mesh.
 */
#include "object_import.h"

#include <gtest/gtest.h>

namespace tqhost {
namespace {

TEST(ObjectImport, CollectsPointsAndPolygonsNumberedFromTheLatestBegin) {
  ObjectImport import("/some/file.tqo");
  LWObjectImport& r = *import.record();
  EXPECT_EQ(r.result, ObjectImport::kNoResult);
  EXPECT_STREQ(r.filename, "/some/file.tqo");
  const float xyz[6] = {0, 0, 0, 1, 2, 3};
  const std::uint16_t seg[2] = {0, 1};
  // Both rounds pass vertices 0 and 1. In the second, two points are already there when begin is
  // called, so they become 2 and 3.
  for (int bolt = 0; bolt < 2; ++bolt) {
    r.begin(r.data, nullptr);
    r.numPoints(r.data, 2);
    r.points(r.data, 1, xyz);
    r.points(r.data, 1, xyz + 3);
    r.polygon(r.data, 2, 1, 0, seg);
    // The fourth argument makes this one a curve; the call before it passes 0 and gives a face.
    r.polygon(r.data, 2, 1, 1, seg);
    r.done(r.data);
  }
  const Mesh& m = import.mesh();
  ASSERT_EQ(m.points.size(), 4u);
  EXPECT_EQ(m.points[3].position[2], 3.0);
  ASSERT_EQ(m.polygons.size(), 4u);
  EXPECT_EQ(m.polygons[0].kind, PolygonKind::Face);
  EXPECT_EQ(m.polygons[1].kind, PolygonKind::Curve);
  EXPECT_EQ(m.polygons[2].vertices, (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(import.announcedPoints(), (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(import.refusedCalls(), 0);
  EXPECT_EQ(import.calls().front().op, ImportOp::Begin);
  EXPECT_EQ(import.calls().back().op, ImportOp::Done);
}

TEST(ObjectImport, SurfacesAreNumberedOnceAndKeepTheirData) {
  ObjectImport import("f");
  LWObjectImport& r = *import.record();
  // Starts at a value that surfIndex does not store in this test, so the check for 1 shows that
  // the call wrote it. A name seen before returns its old number and stores 0.
  std::int32_t first = -1;
  r.begin(r.data, nullptr);
  EXPECT_EQ(r.surfIndex(r.data, "Bolt", &first), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(r.surfIndex(r.data, "Glow", &first), 2);
  EXPECT_EQ(r.surfIndex(r.data, "Bolt", &first), 1);
  EXPECT_EQ(first, 0);
  r.surfData(r.data, "Glow", 6, "Glow\0\0");
  const float xyz[3] = {0, 0, 0};
  const std::uint16_t one[1] = {0};
  r.points(r.data, 1, xyz);
  r.polygon(r.data, 1, 2, 0, one);
  r.polygon(r.data, 1, 9, 0, one);  // no such surface: the default one
  r.done(r.data);
  ASSERT_EQ(import.mesh().polygons.size(), 2u);
  EXPECT_EQ(import.mesh().polygons[0].surface, "Glow");
  EXPECT_EQ(import.mesh().polygons[1].surface, "");
  EXPECT_EQ(import.mesh().surfaceChunks.at("Glow"), std::string("Glow\0\0", 6));
}

TEST(ObjectImport, RefusesWhatItCannotTakeSafely) {
  ObjectImport import("f");
  LWObjectImport& r = *import.record();
  const float xyz[3] = {0, 0, 0};
  const std::uint16_t beyond[2] = {0, 1};
  r.points(r.data, 1, xyz);  // before begin
  r.begin(r.data, nullptr);
  r.points(r.data, 1, xyz);
  r.points(r.data, 1, nullptr);
  r.points(r.data, -4, xyz);
  r.polygon(r.data, 2, 1, 0, beyond);  // only one point given
  r.polygon(r.data, 0, 1, 0, beyond);
  r.done(r.data);
  r.done(r.data);
  // Points before begin, null points, a negative count, a vertex without a point, a polygon with
  // no vertices, and the second done.
  EXPECT_EQ(import.refusedCalls(), 6);
  EXPECT_EQ(import.mesh().points.size(), 1u);
  EXPECT_TRUE(import.mesh().polygons.empty());
}

}  // namespace
}  // namespace tqhost
