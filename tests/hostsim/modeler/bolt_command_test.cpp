// The bolt command of the real module, run through the replacement host: panel, point scan,
// line and curve output, messages and the mesh edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "file_io.h"
#include "module_fixture.h"

namespace tqtest {
namespace {

using tqhost::PanelOp;
using tqhost::PolygonKind;

// Each test builds a replacement host from a mesh and a script of panel answers, runs the command
// on it, and then compares what the host recorded: panel calls, service lookups, messages, mesh
// edits and the resulting mesh. The module is loaded by the first run of a test and stays loaded,
// so its settings and its random sequence carry over to later runs and hosts. SavedDefaults
// unloads it so that the defaults file gets written, which is why it follows the last run. New
// geometry is found by index: with these two points in the mesh, the first added point is number
// 2.
const std::vector<Point> kTwoPoints = {{0, 0, 0}, {10, 0, 0}};

// Fixed seeds, so that one bolt can be built again in another output mode.
tqhost::PanelAnswers Seeded(std::vector<std::pair<std::string, std::string>> more) {
  // Both random switches are answered with 0 so that the seeds 5 and 3 stand and no new ones are
  // drawn. Without that, two runs would give different bolts and could not be compared.
  std::vector<std::pair<std::string, std::string>> v = {{"Random Shape Seed", "0"},
                                                        {"Random Branch Seed", "0"},
                                                        {"Shape Seed", "5"},
                                                        {"Branch Seed", "3"}};
  v.insert(v.end(), more.begin(), more.end());
  return Answers(v);
}

// Adds nothing to the fixture and only names the test group. Each test gets a new fixture object,
// hence an empty folder and a module that is not loaded yet.
class ModelerModule : public ModuleFixture {};

TEST_F(ModelerModule, DescriptorListsTheCommandAndThenTheLoader) {
  Load();
  const LWModuleDescriptor& d = module().descriptor();
  EXPECT_EQ(d.sysSync, 0x04121994u);
  EXPECT_EQ(d.sysVersion, 2u);
  EXPECT_EQ(d.sysMachine, 0x300u);
  const LWServerRecord* s = d.serverDefs;
  // Fatal on failure, because the records are read through this pointer next.
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s[0].className, "CommandSequence");
  EXPECT_STREQ(s[0].name, "Thunderquill");
  EXPECT_NE(s[0].activate, nullptr);
  EXPECT_STREQ(s[1].className, "ObjectLoader");
  EXPECT_STREQ(s[1].name, "Thunderquill");
  EXPECT_NE(s[1].activate, nullptr);
  // The table has no count beside it, so an all-null record after the two real ones marks its end.
  EXPECT_EQ(s[2].className, nullptr);
  EXPECT_EQ(s[2].name, nullptr);
  EXPECT_EQ(s[2].activate, nullptr);
}

TEST_F(ModelerModule, HoldsThePanelCaptionOnlyScrambled) {
  std::string bytes;
  // A failed read must stop the test: an empty string would pass the search below. The limit is 64
  // MiB (64 << 20 bytes).
  ASSERT_TRUE(tq::ReadWholeFile(std::string(TQ_MODULE_DIR) + "/zarqi_md.p", bytes, 64u << 20));
  // The panel test expects this same phrase in the text control, so the caption has to be restored
  // at run time while the file holds no plain copy.
  EXPECT_EQ(bytes.find("Lightning bolts, curves and tubes"), std::string::npos);
}

class BoltCommand : public ModuleFixture {};

TEST_F(BoltCommand, PanelHasTheFourteenControlsSetAndReadInTheirOrders) {
  auto host = RunBolt(kTwoPoints, Answers({}));
  ASSERT_EQ(host->panels().panels().size(), 1u);
  const tqhost::Panel& panel = host->panels().panels()[0];
  EXPECT_EQ(panel.title, "Thunderquill");
  std::vector<std::string> labels;
  for (const auto& c : panel.controls) labels.push_back(c.label);
  // This is the order in which the controls appear in the panel. It differs from the order of
  // setting and reading below: Segment Length is third here but sixth in both of those lists.
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "Info", "Segment Limit", "Segment Length", "Subdivide Level", "Sides",
                        "Start Radius", "End Radius", kTwistLabel, "Branches", "Shape Seed",
                        "Random Shape Seed", "Branch Seed", "Random Branch Seed", "Make Curve"}));
  EXPECT_EQ(panel.controls[0].kind, DY_TEXT);
  ASSERT_EQ(panel.controls[0].items.size(), 2u);
  EXPECT_EQ(panel.controls[0].items[1],
            "Version 1.0.1b1 Lightning bolts, curves and tubes from selected points");
  EXPECT_EQ(panel.controls[1].items, (std::vector<std::string>{"Length", "Level"}));
  EXPECT_EQ(panel.destroys, 1);

  // One pass over the call log splits it into two lists and keeps the order within each.
  std::vector<std::string> set, got;
  for (const tqhost::PanelCall& c : host->panels().calls()) {
    if (c.op == PanelOp::SetValue) set.push_back(c.label);
    if (c.op == PanelOp::GetValue) got.push_back(c.label);
    // The prefix test matches both random switches, so four controls in all must be set as
    // integers.
    if (c.op == PanelOp::SetValue && (c.label == "Segment Limit" || c.label == "Make Curve" ||
                                      c.label.rfind("Random", 0) == 0)) {
      EXPECT_EQ(c.valueKind, DY_INTEGER) << c.label;
    }
    EXPECT_FALSE(c.refused);
  }
  EXPECT_EQ(set, (std::vector<std::string>{
                     "Segment Limit", "Subdivide Level", "Sides", "Start Radius", "End Radius",
                     "Segment Length", kTwistLabel, "Branches", "Shape Seed", "Branch Seed",
                     "Random Shape Seed", "Random Branch Seed", "Make Curve"}));
  // The reading order differs from the setting order at the seeds: the random switches are read
  // before the two seed values, but set after them.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "Segment Limit", "Subdivide Level", "Sides", "Start Radius", "End Radius",
                     "Segment Length", kTwistLabel, "Branches", "Random Shape Seed",
                     "Random Branch Seed", "Shape Seed", "Branch Seed", "Make Curve"}));
}

TEST_F(BoltCommand, CancelledPanelChangesNothingAndDrawsNoSeed) {
  // No answers, and true for a cancelled panel.
  auto host = RunBolt(kTwoPoints, {{}, true});
  EXPECT_EQ(host->mesh().points.size(), 2u);
  EXPECT_TRUE(host->mesh().polygons.empty());
  EXPECT_TRUE(host->editBegins().empty());
  EXPECT_EQ(host->panels().undestroyedPanels(), 0);
  for (const tqhost::PanelCall& c : host->panels().calls())
    EXPECT_NE(c.op, PanelOp::GetValue) << "read back after a cancel";

  // The first seeds drawn afterwards are still the first of the sequence.
  RunBolt(kTwoPoints, Answers({}));
  // Peek cancels its own panel, so it shows the seeds kept from the accepted run without drawing
  // more.
  auto shown = Peek();
  const auto seeds = RuntimeRandSequence(2);
  // The sequence starts 41, 18467: state 1 becomes 214013 + 2531011 = 2745024, and shifted right
  // by 16 bits that is 41. A draw during the cancelled run would have moved a later number here.
  EXPECT_EQ(ShownInt(*shown, "Shape Seed"), seeds[0]);
  EXPECT_EQ(ShownInt(*shown, "Branch Seed"), seeds[1]);
}

TEST_F(BoltCommand, CancelOnlySessionLeavesTheDefaultsFile) {
  tq::BoltParameters custom;
  custom.controlPoints.append({1, 2, 3});
  custom.Twist = 0.7;
  custom.Branches = 4;
  custom.BoltSeed = 12;
  // Has to be written before the first run, which loads the module and so makes it read this file.
  ASSERT_TRUE(tq::WriteBoltFileAt(folder().file("default.tqo"), custom));
  RunBolt(kTwoPoints, {{}, true});
  const tq::BoltParameters saved = SavedDefaults();
  // Comparing the written form covers whatever the file stores, including the control point, which
  // must not be replaced by the two points selected in the mesh.
  EXPECT_EQ(tq::WriteBoltFile(saved), tq::WriteBoltFile(custom));
}

TEST_F(BoltCommand, TwoPointsWithTheDefaultsGiveALineBolt) {
  auto host = RunBolt(kTwoPoints, Answers({}));
  const tqhost::Mesh& mesh = host->mesh();
  ASSERT_EQ(host->edits().size(), 1u);
  const tqhost::EditBeginCall& begin = host->editBegins()[0];
  EXPECT_EQ(begin.pointBuffer, 0);
  EXPECT_EQ(begin.polygonBuffer, 0);
  EXPECT_EQ(begin.selectMode, 1);
  EXPECT_EQ(host->edits()[0]->endCode(), 0);
  EXPECT_EQ(host->edits()[0]->selectFlags(), 1);
  EXPECT_EQ(host->edits()[0]->scannedLayers(), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(host->edits()[0]->refusedCalls(), 0);
  EXPECT_TRUE(host->messages().messages().empty());

  // Length 10 in segments of at most 1: 16 segments, 17 new points, one polygon each.
  ASSERT_EQ(mesh.points.size(), 2u + 17u);
  // 16 is the first power of two that keeps the segments within the limit: 10 / 8 = 1.25 is too
  // long, 10 / 16 = 0.625 fits.
  ASSERT_EQ(mesh.polygons.size(), 16u);
  for (std::size_t i = 0; i < mesh.polygons.size(); ++i) {
    const tqhost::MeshPolygon& p = mesh.polygons[i];
    EXPECT_EQ(p.kind, PolygonKind::Face);
    EXPECT_EQ(p.surface, "");
    // Polygon i joins neighbouring new points: the first is {2, 3}, the last {17, 18}. The
    // selected points 0 and 1 are not reused.
    EXPECT_EQ(p.vertices, (std::vector<std::uint32_t>{std::uint32_t(2 + i), std::uint32_t(3 + i)}));
  }
  EXPECT_EQ(mesh.points[2].position[0], 0.0);
  EXPECT_EQ(mesh.points[18].position[0], 10.0);
  EXPECT_FALSE(mesh.points[2].selected);
}

TEST_F(BoltCommand, MakeCurveGivesOneCurvePerChainWithUnsharedBranchStarts) {
  const std::vector<Point> points = {{0, 0, 0}, {10, 0, 0}};
  auto lines = RunBolt(points, Seeded({{"Branches", "4"}}));
  auto curves = RunBolt(points, Seeded({{"Branches", "4"}, {"Make Curve", "1"}}));
  const tqhost::Mesh& mesh = curves->mesh();
  const std::size_t added = mesh.points.size() - 2;
  ASSERT_EQ(added, lines->mesh().points.size() - 2) << "the same bolt in both modes";

  const auto chains = PolygonsOf(mesh, PolygonKind::Curve);
  ASSERT_EQ(chains.size(), mesh.polygons.size());
  ASSERT_GE(chains.size(), 2u) << "the bolt should have branches";
  // Line mode joins each chain's points with one polygon per segment.
  EXPECT_EQ(lines->mesh().polygons.size(), added - chains.size());

  // A multiset keeps repeats, so a point used by two chains would show up as a count of 2.
  std::multiset<std::uint32_t> used;
  for (const auto& c : chains) {
    EXPECT_EQ(c.flags, 0);
    EXPECT_EQ(c.surface, "");
    used.insert(c.vertices.begin(), c.vertices.end());
  }
  EXPECT_EQ(used.size(), added);
  for (std::uint32_t v = 2; v < mesh.points.size(); ++v) EXPECT_EQ(used.count(v), 1u) << v;

  // Branches come before the chain they hang from, so the main chain is last; every other
  // chain starts where a node of another chain lies, on a point of its own.
  const auto& main = chains.back();
  EXPECT_EQ(mesh.points[main.vertices.front()].position[0], 0.0);
  EXPECT_EQ(mesh.points[main.vertices.back()].position[0], 10.0);
  // Stops before the last chain, the main one, which has no parent.
  for (std::size_t k = 0; k + 1 < chains.size(); ++k) {
    const auto& start = mesh.points[chains[k].vertices.front()].position;
    bool onParent = false;
    for (std::size_t j = 0; j < chains.size() && !onParent; ++j) {
      if (j == k) continue;
      for (std::uint32_t v : chains[j].vertices) {
        const auto& q = mesh.points[v].position;
        // Exact comparison is intended: a branch start repeats the coordinates of its node. Once a
        // match is found the flag stays true for the rest of this chain.
        onParent = onParent || (q[0] == start[0] && q[1] == start[1] && q[2] == start[2]);
      }
    }
    EXPECT_TRUE(onParent) << "chain " << k;
  }
}

TEST_F(BoltCommand, OneSelectedPointShowsTheMessageAndStoresTheSettings) {
  auto host = Host(MeshOf({{1, 2, 3}}), Answers({{kTwistLabel, "0.9"}}));
  // Three points in the mesh but one selected, so the message must depend on the selection and not
  // on the mesh size.
  host->mesh().points.push_back({{4, 5, 6}, false});
  host->mesh().points.push_back({{7, 8, 9}, false});
  Run(*host);
  ASSERT_EQ(host->messages().messages().size(), 1u);
  const tqhost::InfoMessage& m = host->messages().messages()[0];
  EXPECT_EQ(m.line1, "This operation requires 2 or more points.");
  EXPECT_EQ(m.line2, "");
  EXPECT_FALSE(m.secondLineGiven);
  EXPECT_EQ(m.kind, tqhost::MessageKind::Error);  // the operation at position 1
  EXPECT_TRUE(m.whileAcquired);
  EXPECT_EQ(host->messages().acquires(), 1);
  EXPECT_EQ(host->messages().releases(), 1);
  // The panel's service is looked up for transient use; the messages are acquired and
  // released around the one message.
  using Lookup = std::pair<std::string, std::int32_t>;
  EXPECT_EQ(host->lookups(),
            (std::vector<Lookup>{
                {"LWM: Dynamic Request", 0}, {"Info Messages", 1}, {"Info Messages", 2}}));
  EXPECT_EQ(host->mesh().points.size(), 3u);
  EXPECT_TRUE(host->mesh().polygons.empty());
  ASSERT_EQ(host->edits().size(), 1u);
  // The edit still has to be ended normally when the command gives up; the host would otherwise
  // mark it abandoned.
  EXPECT_EQ(host->edits()[0]->endCode(), 0);
  EXPECT_FALSE(host->edits()[0]->abandoned());

  const tq::BoltParameters saved = SavedDefaults();
  EXPECT_DOUBLE_EQ(saved.Twist, 0.9);
  // The single selected point, (1, 2, 3), is stored although no bolt was built from it.
  ASSERT_EQ(saved.controlPoints.count(), 1);
  EXPECT_EQ(saved.controlPoints.get(0).z, 3.0);
}

TEST_F(BoltCommand, SelectedPointsAreTakenInMeshOrder) {
  // The unselected point between them is not a control point.
  auto host =
      Host(MeshOf({{0, 0, 0}}), Seeded({{"Segment Limit", "Level"}, {"Subdivide Level", "0"}}));
  host->mesh().points.push_back({{5, 5, 5}, false});
  host->mesh().points.push_back({{3, 0, 0}, true});
  Run(*host);
  const tqhost::Mesh& mesh = host->mesh();
  // Level 0 leaves one segment between the two control points, so two points join the three
  // already there, as numbers 3 and 4.
  ASSERT_EQ(mesh.points.size(), 5u);
  EXPECT_EQ(mesh.points[3].position[0], 0.0);
  EXPECT_EQ(mesh.points[4].position[0], 3.0);
  ASSERT_EQ(mesh.polygons.size(), 1u);
  EXPECT_EQ(mesh.polygons[0].vertices, (std::vector<std::uint32_t>{3, 4}));
}

TEST_F(BoltCommand, HostWithoutAMeshEditEndsWithoutChanges) {
  auto host = Host(MeshOf(kTwoPoints), Answers({{"Sides", "4"}}));
  host->setMeshEditAvailable(false);
  Run(*host);
  // The host logs the refused request too, so there is one begin call but no edit.
  ASSERT_EQ(host->editBegins().size(), 1u);
  EXPECT_FALSE(host->editBegins()[0].granted);
  EXPECT_TRUE(host->edits().empty());
  EXPECT_EQ(host->mesh().points.size(), 2u);
  EXPECT_TRUE(host->mesh().polygons.empty());
  EXPECT_EQ(host->panels().undestroyedPanels(), 0);

  // The panel's values were still taken, and the next run on a host with an edit works:
  // a four-sided tube over the 16 segments, with two caps.
  auto next = RunBolt(kTwoPoints, Answers({}));
  // These answers name no side count, so the four sides come from the refused run through the
  // module's kept settings: 16 * 4 + 2 = 66 polygons.
  EXPECT_EQ(next->mesh().polygons.size(), 16u * 4u + 2u);
  EXPECT_EQ(next->edits()[0]->endCode(), 0);
}

}  // namespace
}  // namespace tqtest
