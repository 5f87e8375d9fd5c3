/*
 * Checks how EmitBolt hands a bolt to a GeometrySink, by running it against a sink that writes
 * down the calls and their data. A run gives the point count first, then the points one at a time,
 * then the polygons, either one line per pair of neighbouring nodes or one curve per chain. Points
 * are numbered chain first, then branches depth first, and the number is also left in each node's
 * index. A bolt with more nodes than 16-bit vertex numbers or the given limit allow is refused
 * before the sink gets a call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bolt_emission.h"
#include "bolt_generator.h"
#include "hand_built_bolt.h"

namespace tq {
namespace {

using testing_support::HangBranch;
using testing_support::LayChain;
using testing_support::NewRootBolt;

// Records every call. Surfaces are numbered in the order first seen, after `existing`.
class RecordingSink : public GeometrySink {
 public:
  struct Polygon {
    std::vector<int> vertices;
    int surface;
    int flags;
  };

  // This list keeps the order across the different methods, which the separate lists below cannot
  // show; those keep the values themselves.
  std::vector<std::string> calls;
  std::vector<float> points;
  std::vector<Polygon> polygons;
  std::vector<std::string> surfaceRequests;
  std::vector<std::vector<unsigned char>> surfaceData;
  std::vector<int> surfaceDataCounts;
  // -1 means ExpectPoints was not called, and a refused bolt must leave it so.
  int expected = -1;
  int existing = 0;

  void Begin() override { calls.push_back("Begin"); }
  void End() override { calls.push_back("End"); }
  void ExpectPoints(std::int32_t count) override {
    calls.push_back("ExpectPoints " + std::to_string(count));
    expected = count;
  }
  void AddPoints(std::int32_t count, const float* xyz) override {
    calls.push_back("AddPoints " + std::to_string(count));
    points.insert(points.end(), xyz, xyz + 3 * count);
  }
  // Gives a name the same number each time and reports it as new only at its first request. With
  // existing = 2 the first name gets 2 + 0 + 1 = 3; the map's size is read before the name goes
  // in.
  std::int32_t SurfaceIndex(const char* name, bool& isNew) override {
    calls.push_back(std::string("SurfaceIndex ") + name);
    surfaceRequests.push_back(name);
    auto found = numbers_.find(name);
    isNew = found == numbers_.end();
    if (isNew) found = numbers_.emplace(name, existing + int(numbers_.size()) + 1).first;
    return found->second;
  }
  // Copies the vertex numbers during the call, so the record does not depend on the caller's
  // array, and logs them with surface and flags, as in "AddPolygon 0 1 s1 f0".
  void AddPolygon(std::int32_t vertexCount, std::int32_t surface, std::int32_t flags,
                  const std::uint16_t* vertices) override {
    std::string call = "AddPolygon";
    Polygon p{{}, surface, flags};
    for (int i = 0; i < vertexCount; ++i) {
      p.vertices.push_back(vertices[i]);
      call += " " + std::to_string(vertices[i]);
    }
    calls.push_back(call + " s" + std::to_string(surface) + " f" + std::to_string(flags));
    polygons.push_back(std::move(p));
  }
  void AddSurfaceData(const char* name, std::int32_t byteCount,
                      const unsigned char* bytes) override {
    calls.push_back(std::string("AddSurfaceData ") + name + " " + std::to_string(byteCount));
    surfaceDataCounts.push_back(byteCount);
    // A count of zero or less gives an empty entry instead of a range that ends before it starts.
    surfaceData.emplace_back(bytes, bytes + (byteCount > 0 ? byteCount : 0));
  }

 private:
  std::map<std::string, int> numbers_;
};

SurfaceBlock Surface(const char* name, std::vector<unsigned char> bytes) {
  SurfaceBlock s;
  std::strncpy(s.name, name, sizeof s.name - 1);
  // The count is taken before the move, which leaves the vector without a known size.
  s.byteCount = std::int32_t(bytes.size());
  s.bytes = std::move(bytes);
  return s;
}

// Main chain A0...A3, B0 B1 on A1, D0 D1 on B1, C0 C1 on A2.
BoltPtr NumberingExample() {
  BoltPtr bolt = NewRootBolt();
  NodeArena& arena = *bolt->arena;
  LayChain(arena, *bolt, 4);
  BoltNode* a1 = bolt->head->next;
  Bolt& b = HangBranch(arena, *a1, 2);
  HangBranch(arena, *b.tail, 2);
  HangBranch(arena, *a1->next, 2);
  return bolt;
}

TEST(EmitBolt, AChainOfFourNodesAsLines) {
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 4, 1.0, 2.0);
  RecordingSink sink;
  EXPECT_TRUE(EmitBolt(nullptr, false, sink, *bolt));
  // Without a surface block the sink is asked for no surface and the polygons carry number 1.
  // Points arrive one per call, all of them before the first line, and four nodes make three
  // lines.
  const std::vector<std::string> expected = {"Begin",
                                             "ExpectPoints 4",
                                             "AddPoints 1",
                                             "AddPoints 1",
                                             "AddPoints 1",
                                             "AddPoints 1",
                                             "AddPolygon 0 1 s1 f0",
                                             "AddPolygon 1 2 s1 f0",
                                             "AddPolygon 2 3 s1 f0",
                                             "End"};
  EXPECT_EQ(sink.calls, expected);
  const std::vector<float> points = {1, 2, 0, 2, 2, 0, 3, 2, 0, 4, 2, 0};
  EXPECT_EQ(sink.points, points);
}

TEST(EmitBolt, AChainOfFourNodesAsOneCurve) {
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 4);
  RecordingSink sink;
  EXPECT_TRUE(EmitBolt(nullptr, true, sink, *bolt));
  ASSERT_EQ(sink.polygons.size(), 1u);
  // One polygon with flag 1 takes the whole chain, where the line form would give three with flag
  // 0.
  EXPECT_EQ(sink.polygons[0].vertices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(sink.polygons[0].flags, 1);
  EXPECT_EQ(sink.polygons[0].surface, 1);
  EXPECT_EQ(sink.calls.back(), "End");
}

TEST(EmitBolt, BranchesAreNumberedAfterTheirChainDepthFirst) {
  BoltPtr bolt = NumberingExample();
  RecordingSink sink;
  ASSERT_TRUE(EmitBolt(nullptr, false, sink, *bolt));
  EXPECT_EQ(sink.expected, 10);
  BoltNode* a1 = bolt->head->next;
  BoltNode* a2 = a1->next;
  const Bolt& b = *a1->branch;
  const Bolt& d = *b.tail->branch;
  const Bolt& c = *a2->branch;
  EXPECT_EQ(bolt->head->index, 0);
  EXPECT_EQ(bolt->tail->index, 3);
  EXPECT_EQ(b.head->index, 4);
  EXPECT_EQ(b.tail->index, 5);
  EXPECT_EQ(d.head->index, 6);
  EXPECT_EQ(d.tail->index, 7);
  EXPECT_EQ(c.head->index, 8);
  EXPECT_EQ(c.tail->index, 9);
  // Polygons in the order A, B, D, C; none joins a branch to its parent node.
  std::vector<std::vector<int>> polygons;
  for (const auto& p : sink.polygons) polygons.push_back(p.vertices);
  const std::vector<std::vector<int>> expected = {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {6, 7}, {8, 9}};
  EXPECT_EQ(polygons, expected);
  // Point 4 (B0) sits where A1 is; point 8 (C0) where A2 is.
  ASSERT_EQ(sink.points.size(), 30u);
  // Three floats per point, so the x of point 4 is float 12 and that of point 8 is float 24.
  EXPECT_EQ(sink.points[3 * 4], float(a1->position.x));
  EXPECT_EQ(sink.points[3 * 8], float(a2->position.x));
}

TEST(EmitBolt, CurvesPerChainInTheSameOrder) {
  BoltPtr bolt = NumberingExample();
  RecordingSink sink;
  ASSERT_TRUE(EmitBolt(nullptr, true, sink, *bolt));
  std::vector<std::vector<int>> polygons;
  for (const auto& p : sink.polygons) polygons.push_back(p.vertices);
  const std::vector<std::vector<int>> expected = {{0, 1, 2, 3}, {4, 5}, {6, 7}, {8, 9}};
  EXPECT_EQ(polygons, expected);
}

TEST(EmitBolt, ASingleNodeChain) {
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 1);
  RecordingSink lines;
  EXPECT_TRUE(EmitBolt(nullptr, false, lines, *bolt));
  EXPECT_EQ(lines.expected, 1);
  // One node has no neighbour to join, so the line form adds its point and no polygon, while the
  // curve form still gives a curve of one vertex.
  EXPECT_TRUE(lines.polygons.empty());
  RecordingSink curve;
  EXPECT_TRUE(EmitBolt(nullptr, true, curve, *bolt));
  ASSERT_EQ(curve.polygons.size(), 1u);
  EXPECT_EQ(curve.polygons[0].vertices, std::vector<int>{0});
  EXPECT_EQ(curve.polygons[0].flags, 1);
}

// Both bolts go to one sink, so the name is new only at the first of the eight requests, and its
// bytes are passed then.
TEST(EmitBolt, SurfaceIsRequestedOncePerChainAndItsDataPassedOnce) {
  const SurfaceBlock surface = Surface("Default", {1, 2, 3, 4});
  RecordingSink sink;
  sink.existing = 2;  // the sink already holds two surfaces
  BoltPtr first = NumberingExample();
  BoltPtr second = NumberingExample();
  ASSERT_TRUE(EmitBolt(&surface, false, sink, *first));
  ASSERT_TRUE(EmitBolt(&surface, false, sink, *second));
  EXPECT_EQ(sink.surfaceRequests.size(), 8u);  // four chains, twice
  for (const std::string& name : sink.surfaceRequests) EXPECT_EQ(name, "Default");
  ASSERT_EQ(sink.surfaceData.size(), 1u);
  EXPECT_EQ(sink.surfaceData[0], (std::vector<unsigned char>{1, 2, 3, 4}));
  for (const auto& p : sink.polygons) EXPECT_EQ(p.surface, 3);
  // The request precedes the chain's polygons; the data follows the first request.
  EXPECT_EQ(sink.calls[12], "SurfaceIndex Default");
  EXPECT_EQ(sink.calls[13], "AddSurfaceData Default 4");
  EXPECT_EQ(sink.calls[14], "AddPolygon 0 1 s3 f0");
}

TEST(EmitBolt, SurfaceWithoutBytes) {
  const SurfaceBlock surface = Surface("Bare", {});
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 2);
  RecordingSink sink;
  ASSERT_TRUE(EmitBolt(&surface, false, sink, *bolt));
  // AddSurfaceData is still called for a new name, with a count of 0.
  EXPECT_EQ(sink.surfaceDataCounts, std::vector<int>{0});
}

TEST(EmitBolt, ASurfaceBlockNeverLetsTheSinkReadPastIt) {
  SurfaceBlock surface = Surface("", {7, 8});
  surface.byteCount = 1000;                             // claims more than it holds
  std::memset(surface.name, 'N', sizeof surface.name);  // no terminating zero
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 2);
  RecordingSink sink;
  ASSERT_TRUE(EmitBolt(&surface, false, sink, *bolt));
  ASSERT_EQ(sink.surfaceRequests.size(), 1u);
  // Both claims are cut to what the block holds: the name to 63 characters, leaving room for a
  // terminating zero, and the count from 1000 to the 2 bytes present.
  EXPECT_EQ(sink.surfaceRequests[0], std::string(63, 'N'));
  EXPECT_EQ(sink.surfaceDataCounts, std::vector<int>{2});
  EXPECT_EQ(sink.surfaceData[0], (std::vector<unsigned char>{7, 8}));
}

TEST(EmitBolt, TheSurfaceAndTheCurveSwitchGiveOneCurveOnThatSurface) {
  const SurfaceBlock surface = Surface("Glow", {5});
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 3);
  RecordingSink sink;
  ASSERT_TRUE(EmitBolt(&surface, true, sink, *bolt));
  ASSERT_EQ(sink.polygons.size(), 1u);
  EXPECT_EQ(sink.polygons[0].flags, 1);
  EXPECT_EQ(sink.surfaceRequests, std::vector<std::string>{"Glow"});
}

TEST(EmitBolt, AGeneratedBoltKeepsItsShapeAndGetsEveryNumberOnce) {
  GeneratorContext ctx;
  BoltParameters p;
  p.controlPoints.append({0, 0, 0});
  p.controlPoints.append({10, 3, -2});
  p.Branches = 6;
  p.BoltSeed = 4;
  p.BranchSeed = 9;
  BoltPtr bolt = GenerateBolt(ctx, p);
  ASSERT_TRUE(bolt);
  const int nodes = CountNodes(*bolt);
  std::vector<Vector3> before;
  std::vector<const BoltNode*> order;
  // Chain first, then branches depth first: the emission's numbering order.
  auto collect = [&](auto& self, const Bolt& chain) -> void {
    // The whole chain is listed before a branch is entered; a single loop would put a branch's
    // nodes in the middle of its parent chain.
    for (const BoltNode* n = chain.head; n; n = n->next) order.push_back(n);
    for (const BoltNode* n = chain.head; n; n = n->next)
      if (n->branch) self(self, *n->branch);
  };
  collect(collect, *bolt);
  for (const BoltNode* n : order) before.push_back(n->position);

  RecordingSink sink;
  ASSERT_TRUE(EmitBolt(nullptr, false, sink, *bolt));
  EXPECT_EQ(sink.expected, nodes);
  ASSERT_EQ(sink.points.size(), std::size_t(3 * nodes));
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The order was collected before the emission, so this compares EmitBolt's numbers with a
    // separate walk. The sink's values are compared after the same rounding to float.
    EXPECT_EQ(order[i]->index, int(i));
    EXPECT_EQ(order[i]->position.x, before[i].x);
    EXPECT_EQ(sink.points[3 * i], float(before[i].x));
    EXPECT_EQ(sink.points[3 * i + 1], float(before[i].y));
    EXPECT_EQ(sink.points[3 * i + 2], float(before[i].z));
  }
  int chains = 0;
  auto countChains = [&](auto& self, const Bolt& chain) -> void {
    ++chains;
    for (const BoltNode* n = chain.head; n; n = n->next)
      if (n->branch) self(self, *n->branch);
  };
  countChains(countChains, *bolt);
  // A chain of n nodes gives n - 1 lines, so the sum over the bolt is nodes less chains.
  EXPECT_EQ(int(sink.polygons.size()), nodes - chains);
}

TEST(EmitBolt, The65536thNodeIsNumberedWithoutWrapping) {
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 65536);
  RecordingSink sink;
  ASSERT_TRUE(EmitBolt(nullptr, false, sink, *bolt));
  EXPECT_EQ(sink.expected, 65536);
  ASSERT_EQ(sink.polygons.size(), 65535u);
  // Numbers start at 0, so 65536 nodes end at 65535, the largest 16-bit value.
  EXPECT_EQ(sink.polygons.back().vertices, (std::vector<int>{65534, 65535}));
}

TEST(EmitBolt, ABoltTooLargeToNumberIsNotEmitted) {
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 65000);
  HangBranch(*bolt->arena, *bolt->head->next, 537);  // 65537 nodes in all
  for (bool curve : {false, true}) {
    RecordingSink sink;
    EXPECT_FALSE(EmitBolt(nullptr, curve, sink, *bolt));
    // A refusal comes before Begin, so the sink has no half-built run to undo.
    EXPECT_TRUE(sink.calls.empty());
  }
}

// A limit below 65536 (the room left in a sink) counts branches too; one above is held to
// what 16-bit numbers reach.
TEST(EmitBolt, ABoltOfMoreNodesThanTheLimitIsNotEmitted) {
  BoltPtr bolt = NewRootBolt();
  LayChain(*bolt->arena, *bolt, 6);
  HangBranch(*bolt->arena, *bolt->head->next, 3);  // 9 nodes in all
  BoltPtr large = NewRootBolt();
  LayChain(*large->arena, *large, 65000);
  HangBranch(*large->arena, *large->head->next, 537);  // 65537
  struct Case {
    Bolt* bolt;
    std::size_t limit;
    bool emitted;
  };
  // The limit is inclusive: 9 nodes pass at 9 and fail at 8. At 6 the main chain alone would fit,
  // but its branch of 3 counts too. The large bolt fails at 65537 and at the greatest size_t
  // because such limits are held to 65536.
  const Case cases[] = {{bolt.get(), 9, true},       {bolt.get(), 8, false},
                        {bolt.get(), 6, false},      {bolt.get(), 0, false},
                        {large.get(), 65537, false}, {large.get(), std::size_t(-1), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    RecordingSink sink;
    EXPECT_EQ(EmitBolt(nullptr, false, sink, *c.bolt, c.limit), c.emitted);
    EXPECT_EQ(sink.calls.empty(), !c.emitted);
    // The nine-node bolt is the only one emitted here, so 9 is the sole count to expect.
    EXPECT_EQ(sink.expected, c.emitted ? 9 : -1);
  }
}

}  // namespace
}  // namespace tq
