/*
 * Runs the bolt panel against a recording host and checks the controls it builds, the values it
 * sets and, after OK, the values it stores. Settings pass from the module state and context into
 * the host's recorded controls, and come back only when the panel is accepted. The last two tests
 * use the panel wrapper directly, for its copied lists and typed values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bolt_command.h"
#include "bolt_panel.h"
#include "fake_modeler_host.h"
#include "request_panel.h"

namespace {

using tqtest::FakeModelerHost;

class PanelTest : public ::testing::Test {
 protected:
  PanelTest() {
    state.hostGlobal = host.global();
    state.commandLocal = host.command();
  }

  FakeModelerHost host;
  tq::ModelerState state;
  tq::ModuleContext context;
};

TEST_F(PanelTest, HoldsTheFourteenControlsInOrder) {
  host.acceptPanel = false;
  tq::RunBoltPanel(state, context);

  EXPECT_EQ(host.title, "Thunderquill");
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {"Info", DY_TEXT},
      {"Segment Limit", DY_CHOICE},
      {"Segment Length", DY_DISTANCE},
      {"Subdivide Level", DY_INTEGER},
      {"Sides", DY_INTEGER},
      {"Start Radius", DY_DISTANCE},
      {"End Radius", DY_DISTANCE},
      {"Twist (0.0-1.0)", DY_FLOAT},
      {"Branches", DY_INTEGER},
      {"Shape Seed", DY_INTEGER},
      {"Random Shape Seed", DY_BOOLEAN},
      {"Branch Seed", DY_INTEGER},
      {"Random Branch Seed", DY_BOOLEAN},
      {"Make Curve", DY_BOOLEAN},
  };
  ASSERT_EQ(host.controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(host.controls[i].label, expected[i].first);
    EXPECT_EQ(host.controls[i].kind, expected[i].second) << expected[i].first;
  }

  const auto& limit = host.control("Segment Limit");
  EXPECT_EQ(limit.vertical, 0);
  EXPECT_EQ(limit.list, (std::vector<std::string>{"Length", "Level"}));

  const auto& info = host.control("Info");
  ASSERT_EQ(info.list.size(), 2u);
  EXPECT_EQ(info.list[0], tq::kPanelNotice);
  EXPECT_EQ(info.list[1], "Version 1.0.1b1 Lightning bolts, curves and tubes from selected points");
  EXPECT_EQ(tq::PanelCaption().size(), 54u);
  // The host may read the lists while the panel exists.
  EXPECT_EQ(host.lostListTexts, 0);
}

TEST_F(PanelTest, SetsAndReadsBackInTheirOwnOrders) {
  tq::RunBoltPanel(state, context);

  // Info is missing from both lists since a text control holds no value. Setting puts the two
  // seeds before their Random switches, reading puts the switches first; neither follows the order
  // on the panel, where Segment Length comes right after Segment Limit.
  EXPECT_EQ(host.labels(host.sets),
            (std::vector<std::string>{"Segment Limit", "Subdivide Level", "Sides", "Start Radius",
                                      "End Radius", "Segment Length", "Twist (0.0-1.0)", "Branches",
                                      "Shape Seed", "Branch Seed", "Random Shape Seed",
                                      "Random Branch Seed", "Make Curve"}));
  EXPECT_EQ(host.labels(host.gets),
            (std::vector<std::string>{"Segment Limit", "Subdivide Level", "Sides", "Start Radius",
                                      "End Radius", "Segment Length", "Twist (0.0-1.0)", "Branches",
                                      "Random Shape Seed", "Random Branch Seed", "Shape Seed",
                                      "Branch Seed", "Make Curve"}));
}

TEST_F(PanelTest, ChoicesAndBooleansGetIntegerValues) {
  tq::RunBoltPanel(state, context);
  for (const tqtest::ValueCall& call : host.sets) {
    const std::int32_t kind = host.control(call.label).kind;
    // A value record has its own kind code: choices and booleans travel as DY_INTEGER, while
    // DY_DISTANCE and DY_FLOAT keep their kind. Sending DY_CHOICE itself would fail here.
    const std::int32_t expected = (kind == DY_CHOICE || kind == DY_BOOLEAN) ? DY_INTEGER : kind;
    EXPECT_EQ(call.kind, expected) << call.label;
  }
}

class FilledPanelTest : public PanelTest {
 protected:
  // Runs after the base constructor has connected the host. The numbers other than the 0 and 1
  // switches all differ, so two crossed controls would show. Segment length and subdivide level
  // come from the context, the rest from the state.
  FilledPanelTest() {
    state.defaults.SegmentLimit = 1;
    state.defaults.Twist = 0.55;
    state.defaults.Branches = 3;
    state.defaults.BoltSeed = 11;
    state.defaults.BranchSeed = 12;
    state.defaults.MakeCurve = 1;
    state.sides = 6;
    state.startRadius = 2.5;
    state.endRadius = 0.25;
    state.randomShapeSeed = 0;
    state.randomBranchSeed = 1;
    context.segmentLengthSetting = 0.75;
    context.subdivideLevelSetting = 7;
  }
};

TEST_F(FilledPanelTest, ShowsTheCurrentSettings) {
  host.acceptPanel = false;
  // False means cancelled: the panel was filled but must not be read back, and it is still
  // destroyed once.
  EXPECT_FALSE(tq::RunBoltPanel(state, context));
  EXPECT_EQ(host.control("Segment Limit").intValue, 1);
  EXPECT_EQ(host.control("Subdivide Level").intValue, 7);
  EXPECT_EQ(host.control("Sides").intValue, 6);
  EXPECT_EQ(host.control("Start Radius").doubleValue, 2.5);
  EXPECT_EQ(host.control("End Radius").doubleValue, 0.25);
  EXPECT_EQ(host.control("Segment Length").doubleValue, 0.75);
  EXPECT_EQ(host.control("Twist (0.0-1.0)").doubleValue, 0.55);
  EXPECT_EQ(host.control("Branches").intValue, 3);
  EXPECT_EQ(host.control("Shape Seed").intValue, 11);
  EXPECT_EQ(host.control("Random Shape Seed").intValue, 0);
  EXPECT_EQ(host.control("Branch Seed").intValue, 12);
  EXPECT_EQ(host.control("Random Branch Seed").intValue, 1);
  EXPECT_EQ(host.control("Make Curve").intValue, 1);
  // Nothing was read back.
  EXPECT_TRUE(host.gets.empty());
  EXPECT_EQ(state.defaults.Twist, 0.55);
  EXPECT_EQ(host.panelsDestroyed, 1);
}

TEST_F(FilledPanelTest, StoresTheAnswersOnOk) {
  // Each answer differs from the fixture's value, so a setting left unread fails its check. A
  // literal's type picks the variant member: 4.0 is a double, 8 an integer.
  host.answers = {{"Segment Limit", 0},     {"Subdivide Level", 3}, {"Sides", 8},
                  {"Start Radius", 4.0},    {"End Radius", 0.5},    {"Segment Length", 2.0},
                  {"Twist (0.0-1.0)", 0.9}, {"Branches", 5},        {"Shape Seed", 21},
                  {"Random Shape Seed", 1}, {"Branch Seed", 22},    {"Random Branch Seed", 0},
                  {"Make Curve", 0}};
  ASSERT_TRUE(tq::RunBoltPanel(state, context));

  EXPECT_EQ(state.defaults.SegmentLimit, 0);
  EXPECT_EQ(context.subdivideLevelSetting, 3);
  EXPECT_EQ(state.sides, 8);
  EXPECT_EQ(state.startRadius, 4.0);
  EXPECT_EQ(state.endRadius, 0.5);
  EXPECT_EQ(context.segmentLengthSetting, 2.0);
  EXPECT_EQ(state.defaults.Twist, 0.9);
  EXPECT_EQ(state.defaults.Branches, 5);
  // Stored as typed although Random Shape Seed is 1: the panel keeps both the switch and the seed,
  // and replaces neither.
  EXPECT_EQ(state.defaults.BoltSeed, 21);
  EXPECT_EQ(state.randomShapeSeed, 1);
  EXPECT_EQ(state.defaults.BranchSeed, 22);
  EXPECT_EQ(state.randomBranchSeed, 0);
  EXPECT_EQ(state.defaults.MakeCurve, 0);
  EXPECT_EQ(host.panelsCreated, 1);
  EXPECT_EQ(host.panelsDestroyed, 1);
}

TEST_F(PanelTest, WithoutARequestServiceNothingIsAskedOrChanged) {
  host.hasRequestService = false;
  state.defaults.Twist = 0.7;
  // A missing service gives the same false as a cancelled panel; nothing was created, so nothing
  // may be destroyed either.
  EXPECT_FALSE(tq::RunBoltPanel(state, context));
  EXPECT_EQ(host.panelsCreated, 0);
  EXPECT_EQ(host.panelsDestroyed, 0);
  EXPECT_EQ(state.defaults.Twist, 0.7);
}

TEST_F(PanelTest, ListsKeepAtMostTenCopiedTexts) {
  {
    // The block ends the panel's life before the destroy count is checked; its list is inspected
    // inside.
    tq::RequestPanel panel(host.global(), "Lists");
    ASSERT_TRUE(panel.ready());
    std::string temporary = "first";
    panel.addChoice("Many", 0, {temporary, "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
    // Changing the source before post() shows whether the panel holds its own copy; a borrowed
    // text would read "changed".
    temporary = "changed";
    EXPECT_TRUE(panel.post());
    const auto& many = host.control("Many");
    ASSERT_EQ(many.list.size(), 10u);
    EXPECT_EQ(many.list.front(), "first");
    EXPECT_EQ(many.list.back(), "10");
    // Index 10 follows the tenth and last text kept: the list ends in a null, so ten items need
    // eleven slots.
    EXPECT_EQ(many.listPointer[10], nullptr);
    EXPECT_EQ(host.lostListTexts, 0);
  }
  EXPECT_EQ(host.panelsDestroyed, 1);
}

TEST_F(PanelTest, ValuesOfAnotherTypeLeaveTheDestinationAlone) {
  tq::RequestPanel panel(host.global(), "Types");
  const auto distance = panel.addControl("Distance", DY_DISTANCE);
  const auto integer = panel.addControl("Integer", DY_INTEGER);
  panel.setDouble(distance, 2.5);
  panel.setInteger(integer, 4);
  std::int32_t i = -1;
  double d = -1.0;
  // Asking for the wrong type converts nothing: the 2.5 does not become 2, and the -1 placed
  // beforehand stays. A caller can thus preset a default.
  panel.getInteger(distance, i);
  panel.getDouble(integer, d);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(d, -1.0);
  panel.getInteger(integer, i);
  panel.getDouble(distance, d);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(d, 2.5);
}

}  // namespace
