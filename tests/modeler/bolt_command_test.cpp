/*
 * Runs the bolt command against a fake modeler host and checks the geometry it adds, the settings
 * it stores and the way it ends the mesh edit. A test fills in the host's selection and panel
 * answers, calls run() and then reads what the host recorded. Expected shapes come from generating
 * the bolt again out of the stored settings, so state.defaults must already hold the run's seeds
 * and control points at that moment. Small recursive walkers turn that bolt into the order of
 * points, segments and curves. Settings and the seed sequence carry over between runs within one
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bolt_command.h"
#include "bolt_generator.h"
#include "fake_modeler_host.h"
#include "host_messages.h"
#include "seed_generator.h"
#include "server_activation.h"

namespace {

using tq::Vector3;
using tqtest::FakeEnd;
using tqtest::FakeModelerHost;

// Compares exactly on purpose: both positions come from the same generator with the same settings,
// so even a tiny difference is a real one.
bool samePoint(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Joins a fake host, the stored settings and the module context, and gives each test fresh ones.
// The constructor sets the two host pointers that activation would otherwise store, so run() can
// call the command directly.
class CommandTest : public ::testing::Test {
 protected:
  CommandTest() {
    state.hostGlobal = host.global();
    state.commandLocal = host.command();
  }

  // Checks after each run, whatever its outcome, that no edit pointer is left in the state, that
  // panels are destroyed as often as they are created and that the host saw no unknown point id.
  void run() {
    tq::BoltCommand(state, context);
    EXPECT_EQ(state.meshEdit, nullptr);
    EXPECT_EQ(host.panelsCreated, host.panelsDestroyed);
    EXPECT_EQ(host.badIds, 0);
  }

  // The bolt the command builds from its stored settings, built again in a fresh context.
  tq::BoltPtr expectedBolt() {
    // The fresh context keeps anything the command left in its own one out of the comparison. The
    // seeds are taken from state.defaults and are not drawn again.
    tq::GeneratorContext fresh;
    auto bolt = tq::GenerateBolt(fresh, state.defaults);
    // Throwing ends the test here, so callers can use the result without a null check.
    if (!bolt) throw std::logic_error("no bolt");
    return bolt;
  }

  // Point ids of the fake host are positions in its list of added points; at() throws on an id
  // that was not handed out.
  std::vector<Vector3> addedAt(const std::vector<int>& indices) const {
    std::vector<Vector3> out;
    for (int i : indices) out.push_back(host.added.at(std::size_t(i)));
    return out;
  }

  // Declared first so that it outlives the state, which keeps pointers into it.
  FakeModelerHost host;
  tq::ModelerState state;
  tq::ModuleContext context;
};

// Follows one chain only; the nodes of its branches are not included.
std::vector<Vector3> positions(const tq::Bolt& chain) {
  std::vector<Vector3> out;
  for (const tq::BoltNode* n = chain.head; n; n = n->next) out.push_back(n->position);
  return out;
}

// Counts the chain itself and everything below it: a main chain with two branches, one of which
// has a branch of its own, gives 4.
int countChains(const tq::Bolt& chain) {
  int chains = 1;
  for (const tq::BoltNode* n = chain.head; n; n = n->next)
    if (n->branch) chains += countChains(*n->branch);
  return chains;
}

// Points in the order line mode adds them: each branch just before the node it hangs from.
void lineOrder(const tq::Bolt& chain, std::vector<Vector3>& out) {
  for (const tq::BoltNode* n = chain.head; n; n = n->next) {
    if (n->branch) lineOrder(*n->branch, out);
    out.push_back(n->position);
  }
}

// The host calls of line mode: a node's point, then the segment from the previous node of
// the same chain to it, with everything of a branch in between.
void lineCalls(const tq::Bolt& chain, std::string& order, std::vector<std::vector<int>>& segments,
               int& points) {
  // Each call has its own previous node, so a branch's first point is not joined to its parent by
  // a segment. For a chain A-B with a branch X-Y hanging from B, the points are A 0, X 1, Y 2, B
  // 3, the segments {1, 2} and {0, 3}, and the order is "pppPpP".
  int previous = -1;
  for (const tq::BoltNode* n = chain.head; n; n = n->next) {
    if (n->branch) lineCalls(*n->branch, order, segments, points);
    const int id = points++;
    order += 'p';
    if (previous >= 0) {
      segments.push_back({previous, id});
      order += 'P';
    }
    previous = id;
  }
}

// Curves in the order curve mode adds them: a chain's branches before the chain.
void curveOrder(const tq::Bolt& chain, std::vector<std::vector<Vector3>>& out) {
  // Descending first puts the main chain at the end of the list, which the parent check in the
  // curve test relies on.
  for (const tq::BoltNode* n = chain.head; n; n = n->next)
    if (n->branch) curveOrder(*n->branch, out);
  out.push_back(positions(chain));
}

// These are the first values of the Microsoft C runtime's rand() with its starting seed of 1. The
// tests below expect the first four by number, so a change of generator breaks them as well.
TEST(SeedGenerator, RepeatsTheClassicRuntimeSequence) {
  tq::SeedGenerator seeds;
  std::vector<std::int32_t> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(seeds.next());
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}));
}

TEST_F(CommandTest, CancelledPanelChangesNothingAndDrawsNoSeed) {
  host.acceptPanel = false;
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  host.answers = {{"Twist (0.0-1.0)", 0.9}, {"Sides", 5}};
  // A point and a seed that no run would produce, to show that the cancelled run left them alone.
  state.defaults.controlPoints.append({1, 2, 3});
  state.defaults.BoltSeed = 7;
  run();

  EXPECT_EQ(host.panelsDestroyed, 1);
  EXPECT_TRUE(host.gets.empty());
  EXPECT_EQ(host.editsBegun, 0);
  EXPECT_EQ(host.scans, 0);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(state.defaults.Twist, 0.3);
  EXPECT_EQ(state.sides, 1);
  EXPECT_EQ(state.defaults.BoltSeed, 7);
  EXPECT_EQ(state.defaults.controlPoints.count(), 1);

  host.acceptPanel = true;
  host.answers.clear();
  run();
  // 41 is the first value of the sequence, so the cancelled run used up none.
  EXPECT_EQ(state.defaults.BoltSeed, 41);
}

TEST_F(CommandTest, DefaultsThroughTwoPointsGiveALineBolt) {
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  run();

  EXPECT_EQ(host.beginArgs, (std::array<std::int32_t, 3>{0, 0, 1}));
  ASSERT_EQ(host.ends.size(), 1u);
  // {0, 1} is how an edit that is kept ends; the discarded ones further down end with {4, 0}.
  EXPECT_EQ(host.ends[0], (FakeEnd{0, 1}));
  EXPECT_TRUE(host.messages.empty());

  const auto bolt = expectedBolt();
  ASSERT_EQ(countChains(*bolt), 1);
  const std::vector<Vector3> nodes = positions(*bolt);
  ASSERT_GT(nodes.size(), 2u);
  ASSERT_EQ(host.added.size(), nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_TRUE(samePoint(host.added[i], nodes[i]));
  // A single chain of n nodes gives n - 1 two-point polygons, each joining neighbours.
  ASSERT_EQ(host.polygons.size(), nodes.size() - 1);
  for (std::size_t i = 0; i < host.polygons.size(); ++i)
    EXPECT_EQ(host.polygons[i], (std::vector<int>{int(i), int(i + 1)}));
  EXPECT_EQ(host.nullSurfaces, int(host.polygons.size()));
  EXPECT_TRUE(host.curves.empty());
  EXPECT_TRUE(host.quads.empty());
  EXPECT_EQ(state.pointsAdded, int(nodes.size()));
}

TEST_F(CommandTest, LineModeAddsEachBranchBeforeItsNode) {
  host.selectPoints({{0, 0, 0}, {20, 0, 0}});
  host.answers = {{"Branches", 6}};
  run();

  const auto bolt = expectedBolt();
  ASSERT_GT(countChains(*bolt), 1);
  std::vector<Vector3> order;
  lineOrder(*bolt, order);
  ASSERT_EQ(host.added.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_TRUE(samePoint(host.added[i], order[i]));
  // Each chain has one segment fewer than it has nodes, so the total is all nodes less the number
  // of chains.
  EXPECT_EQ(host.polygons.size(), order.size() - std::size_t(countChains(*bolt)));
  for (const auto& p : host.polygons) EXPECT_EQ(p.size(), 2u);

  std::string calls;
  std::vector<std::vector<int>> segments;
  int points = 0;
  lineCalls(*bolt, calls, segments, points);
  EXPECT_EQ(host.callOrder, calls);
  EXPECT_EQ(host.polygons, segments);
}

TEST_F(CommandTest, MakeCurveGivesOneCurvePerChainWithUnsharedPoints) {
  host.selectPoints({{0, 0, 0}, {20, 0, 0}});
  host.answers = {{"Branches", 6}, {"Make Curve", 1}};
  run();

  const auto bolt = expectedBolt();
  std::vector<std::vector<Vector3>> expected;
  curveOrder(*bolt, expected);
  ASSERT_GT(expected.size(), 1u);
  ASSERT_EQ(host.curves.size(), expected.size());
  // Collects the point ids of all curves. A failed insert means that two curves share a point, and
  // the size check after the loop shows that no added point was left out of the curves.
  std::set<int> used;
  for (std::size_t c = 0; c < expected.size(); ++c) {
    const std::vector<Vector3> got = addedAt(host.curves[c]);
    ASSERT_EQ(got.size(), expected[c].size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(samePoint(got[i], expected[c][i]));
    for (int id : host.curves[c])
      EXPECT_TRUE(used.insert(id).second) << "point " << id << " shared";
    EXPECT_EQ(host.curveFlags[c], 0);
  }
  EXPECT_EQ(used.size(), host.added.size());
  EXPECT_TRUE(host.polygons.empty());
  // Each curve right after its own points, which are added in chain order.
  std::string calls;
  // Ids are expected to run on without gaps, so a chain's points must all be added before its
  // curve and before the next chain's points.
  int next = 0;
  for (std::size_t c = 0; c < expected.size(); ++c) {
    std::vector<int> ids;
    for (std::size_t i = 0; i < expected[c].size(); ++i) ids.push_back(next++);
    EXPECT_EQ(host.curves[c], ids) << "curve " << c;
    calls += std::string(expected[c].size(), 'p') + 'C';
  }
  EXPECT_EQ(host.callOrder, calls);
  // Each branch starts where a node of another chain lies (the main chain comes last).
  for (std::size_t c = 0; c + 1 < expected.size(); ++c) {
    // Shared places are found by equal coordinates, since the curves have no point ids in common.
    // The outer loop leaves out the last curve, the main chain, which has no parent.
    bool onParent = false;
    for (std::size_t k = 0; k < expected.size(); ++k)
      for (const Vector3& p : expected[k])
        if (k != c && samePoint(p, expected[c].front())) onParent = true;
    EXPECT_TRUE(onParent) << "curve " << c;
  }
}

TEST_F(CommandTest, TubesOfBranchesStartWithTheParentsRadius) {
  host.selectPoints({{0, 0, 0}, {20, 0, 0}});
  host.answers = {{"Branches", 4}, {"Sides", 4}, {"Start Radius", 2.0}, {"End Radius", 0.0}};
  run();
  ASSERT_EQ(host.ends.at(0), (FakeEnd{0, 1}));

  struct Tube {
    Vector3 start;
    double radius;
    int points;
  };
  std::vector<Tube> tubes;
  // Tubes are expected parent first, the reverse of the curve order. The radius falls evenly along
  // a chain from r0 to 0, and a branch starts with the value at its node: on a chain of 5 nodes
  // starting at 2.0, a branch at node 2 gets 2.0 - 2.0 * 2 / 4 = 1.0. The lambda receives itself
  // as an argument because it cannot name itself to recurse.
  auto walk = [&tubes](auto& self, const tq::Bolt& chain, double r0) -> void {
    const std::vector<Vector3> nodes = positions(chain);
    tubes.push_back({nodes.front(), r0, 4 * int(nodes.size())});
    int c = 0;
    for (const tq::BoltNode* n = chain.head; n; n = n->next, ++c)
      if (n->branch) self(self, *n->branch, r0 - (r0 - 0.0) * c / double(nodes.size() - 1));
  };
  const auto bolt = expectedBolt();
  walk(walk, *bolt, 2.0);
  ASSERT_GT(tubes.size(), 1u);

  std::size_t first = 0;
  for (const Tube& t : tubes) {
    ASSERT_LE(first + std::size_t(t.points), host.added.size());
    // Four sides make the first four points of each tube its first ring, and their distance from
    // the chain's start is the radius that was used.
    for (std::size_t i = first; i < first + 4; ++i) {
      const Vector3 d = tq::subtract(host.added[i], t.start);
      EXPECT_NEAR(std::sqrt(tq::squaredLength(d)), t.radius, 1e-9);
    }
    first += std::size_t(t.points);
  }
  EXPECT_EQ(first, host.added.size());
  EXPECT_EQ(state.pointsAdded, int(host.added.size()));
  EXPECT_EQ(state.startRadius, 2.0);  // the branches' radii were not kept
}

TEST_F(CommandTest, FreshContextDrawsTheSameSeedsEveryLoad) {
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  run();
  EXPECT_EQ(state.defaults.BoltSeed, 41);
  // Each run draws the shape seed first and the branch seed second; swapping the draws would
  // change the bolts.
  EXPECT_EQ(state.defaults.BranchSeed, 18467);
  run();
  EXPECT_EQ(state.defaults.BoltSeed, 6334);
  EXPECT_EQ(state.defaults.BranchSeed, 26500);
  // The panel of the next run shows the seeds drawn last.
  host.acceptPanel = false;
  // A cancelled run still fills the panel, so its controls can be read without drawing new seeds.
  run();
  EXPECT_EQ(host.control("Shape Seed").intValue, 6334);
  EXPECT_EQ(host.control("Branch Seed").intValue, 26500);
  host.acceptPanel = true;

  // Only the context is replaced. The seeds stored in state stay at 6334 and 26500, so getting 41
  // again shows that the sequence belongs to the context.
  context = tq::ModuleContext{};  // a reload
  run();
  EXPECT_EQ(state.defaults.BoltSeed, 41);
  EXPECT_EQ(state.defaults.BranchSeed, 18467);
}

TEST_F(CommandTest, SeedsAreDrawnOnlyForTheChosenOptions) {
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  host.answers = {{"Random Shape Seed", 0}, {"Random Branch Seed", 1}, {"Branch Seed", 5}};
  run();
  EXPECT_EQ(state.defaults.BoltSeed, 0);
  // With the shape seed fixed, the branch seed takes the first value, 41. Nothing is drawn and
  // thrown away for the option that is off, so the next run goes on with 18467.
  EXPECT_EQ(state.defaults.BranchSeed, 41);
  host.answers = {{"Random Shape Seed", 1}, {"Random Branch Seed", 0}, {"Branch Seed", 5}};
  run();
  EXPECT_EQ(state.defaults.BoltSeed, 18467);
  EXPECT_EQ(state.defaults.BranchSeed, 5);
}

TEST_F(CommandTest, FewerThanTwoSelectedPointsShowTheMessage) {
  for (int selected : {0, 1}) {
    SCOPED_TRACE(selected);
    host.existing.clear();
    host.messages.clear();
    host.ends.clear();
    // An unselected point, which must not count towards the two that are needed.
    host.existing.push_back({{5, 5, 5}, false});
    if (selected) host.existing.push_back({{1, 2, 3}, true});
    host.answers = {{"Twist (0.0-1.0)", 0.8}};
    run();

    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].line1, "This operation requires 2 or more points.");
    EXPECT_FALSE(host.messages[0].line2.has_value());
    EXPECT_TRUE(host.messages[0].whileAcquired);
    ASSERT_EQ(host.ends.size(), 1u);
    // Too few points is not treated as a failure of the edit: it ends like a kept one, with
    // nothing added.
    EXPECT_EQ(host.ends[0], (FakeEnd{0, 1}));
    EXPECT_TRUE(host.added.empty());
    EXPECT_EQ(state.defaults.Twist, 0.8);
    // The panel's settings are stored even though no bolt is made, and the control points become
    // the 0 or 1 points selected.
    EXPECT_EQ(state.defaults.controlPoints.count(), selected);
  }
}

TEST_F(CommandTest, SelectedPointsBecomeTheControlPointsInHostOrder) {
  host.existing = {{{3, 0, 0}, true}, {{9, 9, 9}, false}, {{0, 0, 0}, true}, {{0, 4, 0}, true}};
  run();
  const tq::PointList& c = state.defaults.controlPoints;
  ASSERT_EQ(c.count(), 3);
  EXPECT_TRUE(samePoint(c.get(0), {3, 0, 0}));
  EXPECT_TRUE(samePoint(c.get(1), {0, 0, 0}));
  EXPECT_TRUE(samePoint(c.get(2), {0, 4, 0}));
  // The bolt begins exactly at the first control point and ends exactly at the last.
  EXPECT_TRUE(samePoint(host.added.front(), {3, 0, 0}));
  EXPECT_TRUE(samePoint(host.added.back(), {0, 4, 0}));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct LimitCase {
  const char* name;
  std::map<std::string, tqtest::Answer> answers;
};

class PointLimitTest : public CommandTest, public ::testing::WithParamInterface<LimitCase> {};

// Refused runs keep the panel's settings, the selection and the drawn seed, so the user can open
// the panel again and reduce the values. Only the mesh edit is thrown away.
TEST_P(PointLimitTest, RunIsDiscardedWithBothLinesAndTheSettingsKept) {
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  host.answers = GetParam().answers;
  host.answers["Twist (0.0-1.0)"] = 0.45;
  run();

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].line1, "Object exceeds LightWave's point limit!");
  EXPECT_EQ(host.messages[0].line2.value_or(""), "Simplify parameters and try again.");
  EXPECT_EQ(host.messageLog, (std::vector<std::string>{"acquire", "show", "release"}));
  ASSERT_EQ(host.ends.size(), 1u);
  EXPECT_EQ(host.ends[0], (FakeEnd{4, 0}));
  // The count reaches the limit although nothing was added, also in the cases refused for their
  // coordinates, so it cannot be read here as the number of points in the mesh.
  EXPECT_GE(state.pointsAdded, 65535);
  EXPECT_TRUE(host.added.empty());  // refused before anything was built
  EXPECT_EQ(state.defaults.Twist, 0.45);
  EXPECT_EQ(state.defaults.controlPoints.count(), 2);
  EXPECT_EQ(state.defaults.BoltSeed, 41);
}

// A bolt has at least two nodes, so 40000 sides already need 80000 points, and 2000000000 sides
// need 4000000000, more than a 32-bit int holds. Twenty subdivisions would split the one segment
// into 1048576. The radii lie above the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointLimitTest,
    ::testing::Values(LimitCase{"TubeTooLarge", {{"Sides", 40000}}},
                      LimitCase{"HugeSides", {{"Sides", 2000000000}}},
                      LimitCase{"GeneratorRefuses",
                                {{"Segment Limit", 1}, {"Subdivide Level", 20}}},
                      // Ring points beyond the host's floats.
                      LimitCase{"StartRadiusBeyondFloats", {{"Start Radius", 1e300}, {"Sides", 4}}},
                      LimitCase{"EndRadiusBeyondFloats", {{"End Radius", 3.5e38}, {"Sides", 2}}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(CommandTest, BoltsBeyondTheHostsFloatsAreRefusedInEveryMode) {
  // Finite in doubles, infinite as the object file's floats.
  for (const double far : {1e39, -4e38}) {
    // Covers line mode and curve mode; the tubes have their radius cases in the list above.
    for (const int curve : {0, 1}) {
      // Points selected earlier stay in the host and new ones are appended, so each round has to
      // start from an empty list.
      host.existing.clear();
      host.messages.clear();
      host.ends.clear();
      host.selectPoints({{0, 0, 0}, {far, 0, 0}});
      host.answers = {{"Make Curve", curve}};
      run();
      ASSERT_EQ(host.messages.size(), 1u) << far << " " << curve;
      EXPECT_EQ(host.messages[0].line1, "Object exceeds LightWave's point limit!");
      EXPECT_TRUE(host.added.empty());
      ASSERT_EQ(host.ends.size(), 1u);
      EXPECT_EQ(host.ends[0], (FakeEnd{4, 0}));
    }
  }
}

TEST_F(CommandTest, LineBoltOfExactlyThePointLimitIsDiscarded) {
  // 32768 points split once each: 65535 nodes, the most the generator builds.
  for (int i = 0; i < 32768; ++i) host.selectPoints({{double(i), 0, 0}});
  // 32768 points have 32767 gaps, and one new node in each makes 65535. The generator still builds
  // this bolt but the command refuses it, so 65534 is the largest count that is kept.
  host.answers = {{"Segment Limit", 1}, {"Subdivide Level", 1}};
  run();
  EXPECT_EQ(state.pointsAdded, 65535);
  ASSERT_EQ(host.ends.size(), 1u);
  EXPECT_EQ(host.ends[0], (FakeEnd{4, 0}));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].line1, "Object exceeds LightWave's point limit!");
}

TEST_F(CommandTest, LimitCountsThePointsOfAllTubesOfTheRun) {
  host.selectPoints({{0, 0, 0}, {20, 0, 0}});
  host.answers = {{"Branches", 6},
                  {"Random Shape Seed", 0},
                  {"Random Branch Seed", 0},
                  {"Shape Seed", 3},
                  {"Branch Seed", 4}};
  // Set by hand to what the panel answers and the selection will give, because here the expected
  // bolt is needed before the run, to work out the number of sides. The seeds are fixed for the
  // same reason.
  state.defaults.BoltSeed = 3;
  state.defaults.BranchSeed = 4;
  state.defaults.controlPoints.append({0, 0, 0});
  state.defaults.controlPoints.append({20, 0, 0});
  state.defaults.Branches = 6;
  const auto bolt = expectedBolt();
  const int mainNodes = int(positions(*bolt).size());
  const int allNodes = tq::CountNodes(*bolt);
  // Enough sides for the main tube to fit and all tubes together not to.
  const int sides = 65534 / mainNodes;
  ASSERT_GT(std::int64_t(sides) * allNodes, 65534);
  host.answers["Sides"] = sides;
  run();

  // The main tube fits and is already in the mesh when a later one goes over, unlike the runs
  // refused before building. Only discarding the edit removes its points.
  EXPECT_EQ(host.added.size(), std::size_t(sides) * std::size_t(mainNodes));
  ASSERT_EQ(host.ends.size(), 1u);
  EXPECT_EQ(host.ends[0], (FakeEnd{4, 0}));
  EXPECT_EQ(host.messages.size(), 1u);
}

// No points are selected, so each run ends with the message about too few points; the settings are
// stored all the same. Zero, negative and NaN lengths all become 0.00001.
TEST_F(CommandTest, SegmentLengthIsCorrectedOnlyInTheStoredSettings) {
  struct Case {
    double length;
    double stored;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c :
       {Case{0.0, 0.00001}, Case{-2.0, 0.00001}, Case{nan, 0.00001}, Case{0.5, 0.5}}) {
    host.answers = {{"Segment Length", c.length}};
    run();
    EXPECT_EQ(state.defaults.SegLen, c.stored) << c.length;
  }
  EXPECT_EQ(context.segmentLengthSetting, 0.5);
  host.answers = {{"Segment Limit", 1}, {"Subdivide Level", 3}, {"Segment Length", 0.0}};
  run();
  // With the segment limit on, SegLen holds the subdivide level, so the 3 is stored and the length
  // of 0.0 does not reach it.
  EXPECT_EQ(state.defaults.SegLen, 3.0);
}

// Twist is limited to 0 through 1.4, although the panel's label says 1.0, so 1.2 passes unchanged.
// NaN becomes 0, and a negative branch count becomes 0.
TEST_F(CommandTest, TwistAndBranchesAreKeptInRange) {
  struct Case {
    double twist;
    double stored;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c :
       {Case{1.2, 1.2}, Case{2.0, 1.4}, Case{-0.5, 0.0}, Case{nan, 0.0}, Case{1.4, 1.4}}) {
    host.answers = {{"Twist (0.0-1.0)", c.twist}, {"Branches", -3}};
    run();
    EXPECT_EQ(state.defaults.Twist, c.stored) << c.twist;
    EXPECT_EQ(state.defaults.Branches, 0);
  }
}

TEST_F(CommandTest, HostWithoutAMeshEditEndsWithoutChanges) {
  host.giveMeshEdit = false;
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  state.defaults.controlPoints.append({7, 7, 7});
  run();
  EXPECT_EQ(host.editsBegun, 1);
  EXPECT_EQ(host.scans, 0);
  EXPECT_TRUE(host.ends.empty());
  EXPECT_TRUE(host.messages.empty());
  // The old control point stays because the selection replaces the list only after an edit has
  // begun.
  EXPECT_EQ(state.defaults.controlPoints.count(), 1);

  state.commandLocal = nullptr;
  run();
  // Without the command pointer no edit is even asked for, so the count stays at 1.
  EXPECT_EQ(host.editsBegun, 1);
}

TEST_F(CommandTest, EachMessageAcquiresAndReleasesTheService) {
  // A null second line must reach the host as absent, not as an empty string.
  tq::ShowMessage(host.global(), "one", nullptr);
  tq::ShowMessage(host.global(), "two", "second");
  EXPECT_EQ(host.messageLog,
            (std::vector<std::string>{"acquire", "show", "release", "acquire", "show", "release"}));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_TRUE(host.messages[0].whileAcquired);
  EXPECT_EQ(host.messages[1].line2.value_or(""), "second");
  EXPECT_EQ(host.held, 0);
}

TEST_F(CommandTest, ActivationStoresTheHostAndNeverThrows) {
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  LWObjectImport import{};
  // A pointer left from an earlier activation as a loader, which the command activation has to
  // clear.
  state.loaderLocal = &import;
  state.hostGlobal = nullptr;
  state.commandLocal = nullptr;
  EXPECT_EQ(tq::ActivateBoltCommand(context, host.global(), host.command(), &state), 0);
  EXPECT_EQ(state.hostGlobal, host.global());
  EXPECT_EQ(state.commandLocal, host.command());
  EXPECT_EQ(state.loaderLocal, nullptr);
  EXPECT_FALSE(host.added.empty());
  // A null state must also give 0 and not be dereferenced.
  EXPECT_EQ(tq::ActivateBoltCommand(context, host.global(), host.command(), nullptr), 0);
}

TEST_F(CommandTest, AnEditLeftByAFailureIsDiscardedAndReleased) {
  host.selectPoints({{0, 0, 0}, {10, 0, 0}});
  // Fails at the first segment, when points have already been added. The exception must stop
  // inside the activation, which still returns 0, discards the edit and clears the pointer to it.
  host.mesh().addPoly = [](void*, const char*, std::int32_t, const LWPntID*) -> LWPolID {
    throw std::runtime_error("host failure");
  };
  EXPECT_EQ(tq::ActivateBoltCommand(context, host.global(), host.command(), &state), 0);
  ASSERT_EQ(host.ends.size(), 1u);
  EXPECT_EQ(host.ends[0], (FakeEnd{4, 0}));
  EXPECT_EQ(state.meshEdit, nullptr);
  EXPECT_EQ(host.panelsDestroyed, 1);
}

}  // namespace
