// Tube output of the real module through the host's mesh edit. "Subdivide Level" 0 keeps
// the chain to the control points, so the rings sit exactly on known points.
#include <gtest/gtest.h>

#include <cmath>

#include "module_fixture.h"

namespace tqtest {
namespace {

using tqhost::PolygonKind;

tqhost::PanelAnswers Tube(const char* sides, const char* r0, const char* r1) {
  return Answers({{"Segment Limit", "Level"},
                  {"Subdivide Level", "0"},
                  {"Sides", sides},
                  {"Start Radius", r0},
                  {"End Radius", r1}});
}

double DistanceFromXAxis(const tqhost::MeshPoint& p) {
  return std::hypot(p.position[1], p.position[2]);
}

class TubeOutput : public ModuleFixture {};

TEST_F(TubeOutput, FourSidedTubeOnTwoPointsHasCapsAndQuadsInOrder) {
  auto host = RunBolt({{0, 0, 0}, {4, 0, 0}}, Tube("4", "1", "1"));
  const tqhost::Mesh& mesh = host->mesh();
  ASSERT_EQ(mesh.points.size(), 2u + 8u);
  // Ring 0 is points 2 to 5 around the start, ring 1 points 6 to 9 around the end.
  for (std::uint32_t i = 0; i < 4; ++i) {
    const auto& a = mesh.points[2 + i];
    const auto& b = mesh.points[6 + i];
    EXPECT_NEAR(a.position[0], 0.0, 1e-12);
    EXPECT_NEAR(b.position[0], 4.0, 1e-12);
    EXPECT_NEAR(DistanceFromXAxis(a), 1.0, 1e-12);
    EXPECT_NEAR(b.position[1], a.position[1], 1e-12);
    EXPECT_NEAR(b.position[2], a.position[2], 1e-12);
    // Neighbours on a ring are a quarter turn apart (of the module's 6.283185308 full turn).
    const auto& next = mesh.points[2 + (i + 1) % 4];
    EXPECT_NEAR(a.position[1] * next.position[1] + a.position[2] * next.position[2], 0.0, 1e-9);
    // Point 0 lies along perpendicular(+X) = +Y; the ring turns counter-clockwise about +X.
    const double angle = 6.283185308 / 4 * i;
    EXPECT_NEAR(a.position[1], std::cos(angle), 1e-9) << i;
    EXPECT_NEAR(a.position[2], std::sin(angle), 1e-9) << i;
  }
  using V = std::vector<std::uint32_t>;
  ASSERT_EQ(mesh.polygons.size(), 6u);
  EXPECT_EQ(mesh.polygons[0].kind, PolygonKind::Face);
  EXPECT_EQ(mesh.polygons[0].vertices, (V{5, 4, 3, 2}));  // start cap: ring reversed
  EXPECT_EQ(mesh.polygons[1].vertices, (V{2, 3, 7, 6}));
  EXPECT_EQ(mesh.polygons[2].vertices, (V{3, 4, 8, 7}));
  EXPECT_EQ(mesh.polygons[3].vertices, (V{4, 5, 9, 8}));
  EXPECT_EQ(mesh.polygons[4].vertices, (V{6, 9, 5, 2}));  // closing quad, same winding
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(mesh.polygons[std::size_t(i)].kind, PolygonKind::Quad);
  EXPECT_EQ(mesh.polygons[5].kind, PolygonKind::Face);
  EXPECT_EQ(mesh.polygons[5].vertices, (V{6, 7, 8, 9}));  // end cap: ring order
  EXPECT_EQ(host->edits()[0]->endCode(), 0);
}

TEST_F(TubeOutput, TwoSidesGiveARibbonWithoutCaps) {
  auto host = RunBolt({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, Tube("2", "0.5", "0.5"));
  const tqhost::Mesh& mesh = host->mesh();
  ASSERT_EQ(mesh.points.size(), 3u + 6u);
  EXPECT_EQ(mesh.count(PolygonKind::Quad), 2u);
  EXPECT_EQ(mesh.count(PolygonKind::Face), 0u);
  // Each ring is two points on opposite sides: the ribbon is 2 * 0.5 wide.
  for (std::uint32_t ring = 0; ring < 3; ++ring) {
    const auto& a = mesh.points[3 + 2 * ring].position;
    const auto& b = mesh.points[4 + 2 * ring].position;
    EXPECT_NEAR(std::hypot(a[1] - b[1], a[2] - b[2]), 1.0, 1e-12) << ring;
  }
}

TEST_F(TubeOutput, ThreeSidesAddCaps) {
  auto host = RunBolt({{0, 0, 0}, {4, 0, 0}}, Tube("3", "1", "1"));
  EXPECT_EQ(host->mesh().count(PolygonKind::Quad), 3u);
  EXPECT_EQ(host->mesh().count(PolygonKind::Face), 2u);
  using V = std::vector<std::uint32_t>;
  const auto caps = PolygonsOf(host->mesh(), PolygonKind::Face);
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_EQ(caps[0].vertices, (V{4, 3, 2}));
  EXPECT_EQ(caps[1].vertices, (V{5, 6, 7}));
}

TEST_F(TubeOutput, RadiusTapersLinearlyFromStartToEnd) {
  auto host = RunBolt({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, Tube("4", "2", "0"));
  const tqhost::Mesh& mesh = host->mesh();
  ASSERT_EQ(mesh.points.size(), 5u + 20u);
  const double expected[5] = {2, 1.5, 1, 0.5, 0};
  for (std::uint32_t ring = 0; ring < 5; ++ring) {
    for (std::uint32_t i = 0; i < 4; ++i) {
      const auto& p = mesh.points[5 + 4 * ring + i];
      EXPECT_NEAR(p.position[0], double(ring), 1e-12) << ring;
      EXPECT_NEAR(DistanceFromXAxis(p), expected[ring], 1e-12) << ring;
    }
  }
  EXPECT_EQ(mesh.count(PolygonKind::Quad), 16u);
  EXPECT_EQ(mesh.count(PolygonKind::Face), 2u);
}

TEST_F(TubeOutput, NoRadiusOrFewSidesFallBackToLines) {
  struct Case {
    const char* sides;
    const char* r0;
    const char* r1;
  };
  for (const Case& c : {Case{"4", "0", "-0"}, Case{"1", "1", "1"}}) {
    auto host = RunBolt({{0, 0, 0}, {4, 0, 0}}, Tube(c.sides, c.r0, c.r1));
    ASSERT_EQ(host->mesh().points.size(), 4u) << c.sides << " " << c.r0;
    ASSERT_EQ(host->mesh().polygons.size(), 1u);
    EXPECT_EQ(host->mesh().polygons[0].vertices.size(), 2u);
  }
}

TEST_F(TubeOutput, EveryPointIsFiniteForAwkwardRadiiAndBends) {
  struct Case {
    std::vector<Point> points;
    const char* r0;
    const char* r1;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {4, 0, 0}}, "0", "1"},                        // cone on two points
      {{{0, 0, 0}, {4, 0, 0}, {0, 0, 0}}, "1", "1"},             // a full turn back
      {{{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {8, 0, 0}}, "1", "2"},  // repeated point
      {{{0, 0, 0}, {4, 0, 0}, {8, 3, 0}}, "-1", "-2"},           // negative radii
      {{{0, 0, 0}, {4, 0, 0}, {8, 3, 0}}, "0", "1"},
  };
  for (const Case& c : cases) {
    auto host = RunBolt(c.points, Tube("5", c.r0, c.r1));
    const tqhost::Mesh& mesh = host->mesh();
    EXPECT_GT(mesh.points.size(), c.points.size()) << c.r0 << " " << c.r1;
    for (const auto& p : mesh.points)
      for (double x : p.position) EXPECT_TRUE(std::isfinite(x));
    for (const auto& poly : mesh.polygons)
      for (std::uint32_t v : poly.vertices) EXPECT_LT(v, mesh.points.size());
    EXPECT_EQ(host->edits()[0]->refusedCalls(), 0);
  }
}

}  // namespace
}  // namespace tqtest
