/*
 * Edits a three-point mesh through the function table of a MeshEdit, the way a module would, and
 * checks what reaches the mesh. Additions are made between creating the edit and calling done. End
 * code zero keeps them, while another code or abandoning the edit leaves the mesh as it was. Bad
 * arguments and calls made after done are refused and counted.
 */
#include "mesh_edit.h"

#include <gtest/gtest.h>

#include <vector>

namespace tqhost {
namespace {

// New points are numbered from 3, after these three. The mixed selection flags let the scan test
// tell the points apart.
Mesh ThreePoints() {
  Mesh m;
  m.points = {{{0, 0, 0}, true}, {{1, 0, 0}, false}, {{2, 5, -1}, true}};
  m.polygons.push_back({PolygonKind::Face, {0, 1}, "", 0});
  return m;
}

struct Scanned {
  std::vector<EDPointInfo> seen;
  int stopAfter = -1;
};

// Copies each record, so the test does not rely on the pointer after the callback returns. A
// non-zero return ends the scan and comes back from pointScan. The default stopAfter of -1 never
// matches, because the count is at least 1 here.
std::int32_t Collect(void* userData, const EDPointInfo* info) {
  auto& s = *static_cast<Scanned*>(userData);
  s.seen.push_back(*info);
  return int(s.seen.size()) == s.stopAfter ? 7 : 0;
}

// Adds two points, a curve, a polygon and a quad through the table, as a module would.
void AddSome(MeshEditOp& op) {
  const double a[3] = {9, 9, 9}, b[3] = {8, 8, 8};
  LWPntID p = op.addPoint(op.state, a);
  LWPntID q = op.addPoint(op.state, b);
  // The identifiers of p and q are usable at once, before done has been called.
  const LWPntID two[2] = {p, q};
  EXPECT_NE(op.addCurve(op.state, nullptr, 2, two, 0), nullptr);
  EXPECT_NE(op.addPoly(op.state, "Bolt", 2, two), nullptr);
  // Mixes old points 0 and 2 with the new 3 and 4, which gives the vertices 0, 3, 4, 2.
  EXPECT_NE(op.addQuad(op.state, MeshEdit::PointId(0), p, q, MeshEdit::PointId(2)), nullptr);
}

TEST(MeshEdit, EndCodeZeroKeepsWhatTheRunAdded) {
  Mesh mesh = ThreePoints();
  MeshEdit edit(mesh);
  MeshEditOp& op = *edit.table();
  AddSome(op);
  op.done(op.state, EDERR_NONE, 1);
  EXPECT_FALSE(edit.open());
  EXPECT_EQ(edit.endCode(), 0);
  EXPECT_EQ(edit.selectFlags(), 1);
  ASSERT_EQ(mesh.points.size(), 5u);
  EXPECT_EQ(mesh.points[3].position[0], 9.0);
  EXPECT_FALSE(mesh.points[3].selected);
  ASSERT_EQ(mesh.polygons.size(), 4u);
  EXPECT_EQ(mesh.polygons[1].kind, PolygonKind::Curve);
  EXPECT_EQ(mesh.polygons[1].vertices, (std::vector<std::uint32_t>{3, 4}));
  EXPECT_EQ(mesh.polygons[2].kind, PolygonKind::Face);
  EXPECT_EQ(mesh.polygons[2].surface, "Bolt");
  EXPECT_EQ(mesh.polygons[3].kind, PolygonKind::Quad);
  EXPECT_EQ(mesh.polygons[3].vertices, (std::vector<std::uint32_t>{0, 3, 4, 2}));
  EXPECT_EQ(edit.pointsAdded(), 2u);
  EXPECT_EQ(edit.polygonsAdded(), 3u);
}

TEST(MeshEdit, AnyOtherEndCodeLeavesTheMeshAsItWas) {
  // Covers the abort code and both signs, so a check for just the abort code or for negative codes
  // would fail here.
  for (std::int32_t code : {EDERR_USERABORT, 1, -3}) {
    Mesh mesh = ThreePoints();
    MeshEdit edit(mesh);
    AddSome(*edit.table());
    edit.table()->done(edit.table()->state, code, 0);
    EXPECT_EQ(mesh.points.size(), 3u) << code;
    EXPECT_EQ(mesh.polygons.size(), 1u) << code;
    EXPECT_EQ(edit.endCode(), code);
  }
}

TEST(MeshEdit, AbandonedEditIsDiscarded) {
  Mesh mesh = ThreePoints();
  MeshEdit edit(mesh);
  AddSome(*edit.table());
  edit.abandon();
  EXPECT_TRUE(edit.abandoned());
  EXPECT_EQ(mesh.points.size(), 3u);
  EXPECT_EQ(mesh.polygons.size(), 1u);
}

TEST(MeshEdit, ScanReportsTheOldPointsWithFlagsAndPositions) {
  Mesh mesh = ThreePoints();
  MeshEdit edit(mesh);
  MeshEditOp& op = *edit.table();
  const double added[3] = {4, 4, 4};
  op.addPoint(op.state, added);  // not part of the object being scanned
  Scanned s;
  EXPECT_EQ(op.pointScan(op.state, &Collect, &s, 0), 0);
  ASSERT_EQ(s.seen.size(), 3u);
  EXPECT_EQ(s.seen[0].flags & EDDF_SELECT, EDDF_SELECT);
  EXPECT_EQ(s.seen[1].flags & EDDF_SELECT, 0);
  EXPECT_EQ(s.seen[2].position[1], 5.0);
  EXPECT_EQ(s.seen[2].pnt, MeshEdit::PointId(2));
  EXPECT_EQ(edit.scannedLayers(), (std::vector<std::int32_t>{0}));

  // The callback returns 7 on its second point, so the third is not reported and the scan hands
  // that 7 back.
  Scanned stopping;
  stopping.stopAfter = 2;
  EXPECT_EQ(op.pointScan(op.state, &Collect, &stopping, 0), 7);
  EXPECT_EQ(stopping.seen.size(), 2u);
}

TEST(MeshEdit, RefusesBadIdentifiersAndCallsAfterDone) {
  Mesh mesh = ThreePoints();
  MeshEdit edit(mesh);
  MeshEditOp& op = *edit.table();
  // Points 0 to 2 exist, so 3 is the first number beyond them. One bad entry is enough to refuse
  // the whole polygon.
  const LWPntID bad[2] = {MeshEdit::PointId(0), MeshEdit::PointId(3)};
  EXPECT_EQ(op.addPoly(op.state, nullptr, 2, bad), nullptr);
  const LWPntID none[2] = {nullptr, MeshEdit::PointId(0)};
  EXPECT_EQ(op.addCurve(op.state, nullptr, 2, none, 0), nullptr);
  EXPECT_EQ(op.addPoly(op.state, nullptr, 0, bad), nullptr);
  EXPECT_EQ(op.addPoly(op.state, nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(op.addPoint(op.state, nullptr), nullptr);
  EXPECT_EQ(op.pointScan(op.state, nullptr, nullptr, 0), 0);
  // One for each of the six calls above; a null scan callback counts too, although its return
  // value of 0 looks like a finished scan.
  EXPECT_EQ(edit.refusedCalls(), 6);
  EXPECT_EQ(mesh.polygons.size(), 1u);

  op.done(op.state, EDERR_NONE, 1);
  const double p[3] = {1, 2, 3};
  EXPECT_EQ(op.addPoint(op.state, p), nullptr);
  EXPECT_EQ(op.addQuad(op.state, bad[0], bad[0], bad[0], bad[0]), nullptr);
  op.done(op.state, EDERR_USERABORT, 0);  // a second end changes nothing
  EXPECT_EQ(edit.endCode(), 0);
  EXPECT_EQ(mesh.points.size(), 3u);
  // The six from before plus the point, the quad and the second done.
  EXPECT_EQ(edit.refusedCalls(), 9);
}

}  // namespace
}  // namespace tqhost
