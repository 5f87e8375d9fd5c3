// The real Layout module driven through the replacement host: scene blocks, the three strike
// modes, the object files it writes, surfaces, the defaults file and deleted items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <tuple>

#include "bolt_census.h"
#include "bolt_file.h"
#include "iff_bytes.h"
#include "layout_fixture.h"
#include "scene_writer.h"

namespace tqtest {
namespace {

using tqhost::LwobObject;

// Every object file the module writes must be one the host can load: a strict walk of the
// chunks, and every polygon's points inside the file.
void ExpectSound(const std::string& bytes) {
  std::string type;
  std::vector<RawChunk> chunks;
  ASSERT_TRUE(WalkForm(bytes, type, chunks));
  EXPECT_EQ(type, "LWOB");
  LwobObject o;
  std::string error;
  ASSERT_TRUE(tqhost::ReadLwob(bytes, o, error)) << error;
}

std::size_t Bolts(const LwobObject& o) {
  return tqhost::CountBolts(o).bolts;
}

class LayoutModule : public LayoutFixture {};

TEST_F(LayoutModule, ANewInstanceSavesAsFourLines) {
  Start(SceneText(Item("Object", "Plain", {}) + Item("Object", "Other", {})));
  ASSERT_TRUE(session_->addHandler(Id("Plain")));
  EXPECT_EQ(Save("Plain"),
            (std::vector<std::string>{"Version 1", "StrikeMode 0", "Name tquill.lwo", "End"}));
  EXPECT_FALSE(session_->addHandler(Id("Plain")));  // one handler per object
}

TEST_F(LayoutModule, AHandWrittenBlockLoadsReversedAndThenKeepsItsOrderAcrossSaves) {
  Start(SceneText(Carrier("Src", "0 0 0 0", Target("A") + Target("B") + Target("C")) +
                  Item("Object", "A", {"0 1 0 0"}) + Item("Object", "B", {"0 2 0 0"}) +
                  Item("Object", "C", {"0 3 0 0"}) + Item("Object", "Fresh", {})));
  // Loading puts each target at the front, as it always has.
  const std::vector<LWItemID> loaded = TargetOrder("Src");
  EXPECT_EQ(loaded, (std::vector<LWItemID>{Id("C"), Id("B"), Id("A")}));
  const std::vector<std::string> saved = Save("Src");
  EXPECT_EQ(saved[3], "  Target 0x10000002");  // last target first
  EXPECT_EQ(saved[4], "    SegLen 1.000000");
  EXPECT_EQ(saved[7], "    BoltSeed 7");

  ASSERT_TRUE(session_->addHandler(Id("Fresh")));
  session_->loadBlock(Id("Fresh"), saved);
  EXPECT_EQ(TargetOrder("Fresh"), loaded);
  EXPECT_EQ(Save("Fresh"), saved);
}

TEST_F(LayoutModule, SceneSurvivesSaveAndLoadThroughTheHost) {
  Start(SceneText(
      Carrier("Src", "0 0 0 0", "StrikeMode 2\nName src.lwo\n" + Target("A", "    Strike 3 15\n")) +
      Item("Object", "A", {"0 1 0 0", "10 4 5 6 30 0 0"})));
  session_->saveScene();
  std::string text, error;
  ASSERT_TRUE(tqhost::FormatScene(*scene_, text, error)) << error;
  Stop();

  tqhost::Scene again;
  ASSERT_TRUE(tqhost::ParseScene(text, "saved.scene", again, error)) << error << text;
  EXPECT_EQ(again.findByName("A")->keys.size(), 2u);
  std::unique_ptr<tqhost::LayoutSession> s =
      tqhost::LayoutSession::Start(ModuleFile(), again, error);
  ASSERT_TRUE(s) << error;
  const std::vector<std::string> block = s->saveBlock(again.findByName("Src")->id);
  ASSERT_GE(block.size(), 4u);
  EXPECT_EQ(block[1], "StrikeMode 2");
  EXPECT_EQ(block[2], "Name src.lwo");
  EXPECT_EQ(block[3], "  Target 0x10000002");
  EXPECT_NE(std::find(block.begin(), block.end(), "    Strike 3 15"), block.end());
}

TEST_F(LayoutModule, ASourceWithoutTargetsWritesTheThirtyTwoByteFile) {
  Start(SceneText(Carrier("Src", "0 5 5 5", "")));
  const std::string bytes = Evaluate("Src", 4);
  EXPECT_EQ(lastFile_, "tquill.lwo");
  std::string expected = "FORM";
  PutU32(expected, 24);
  expected += "LWOBPNTS";
  PutU32(expected, 12);
  expected += std::string(12, '\0');
  EXPECT_EQ(bytes, expected);
  EXPECT_TRUE(std::filesystem::exists(folder_.file("tquill.lwo")));
}

TEST_F(LayoutModule, RadiusTestStrikesOnlyInsideTheRadius) {
  const struct {
    const char* radius;
    int mode;
    bool struck;
  } cases[] = {
      {"0", 0, true},        {"0", 1, true},      {"0", 2, true},        {"2", 0, false},
      {"2", 1, false},       {"2", 2, false},     {"2.000001", 0, true}, {"2.000001", 1, true},
      {"2.000001", 2, true}, {"1e-200", 0, true},  // its square underflows to 0: no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("radius ") + c.radius + " mode " + std::to_string(c.mode));
    Start(SceneText(Carrier("Src", "0 0 0 0",
                            "StrikeMode " + std::to_string(c.mode) + "\n" +
                                Target("T", std::string("    StrikeRadius ") + c.radius + "\n")) +
                    Item("Light", "T", {"0 0 2 0"})));
    const std::string bytes = Evaluate("Src", 3);
    LwobObject o;
    std::string error;
    ASSERT_TRUE(tqhost::ReadLwob(bytes, o, error)) << error;
    EXPECT_EQ(Bolts(o), c.struck ? 1u : 0u);
    EXPECT_EQ(HasPoint(o, 0, 2, 0), c.struck);
    // A target that fails the test leaves the origin only: the 32-byte file.
    if (!c.struck) {
      EXPECT_EQ(bytes.size(), 32u);
    }
    Stop();
  }
}

TEST_F(LayoutModule, AllTargetsStrikesEveryCandidateAndNearestBreaksTiesToTheEarlierTarget) {
  const std::string items = Item("Object", "Left", {"0 -3 0 0"}) +
                            Item("Object", "Right", {"0 3 0 0"}) +
                            Item("Object", "Far", {"0 0 0 9"});
  Start(SceneText(Carrier("All", "0 0 0 0", Target("Left") + Target("Right") + Target("Far")) +
                  Carrier("Near", "0 0 0 0",
                          "StrikeMode 1\n" + Target("Left") + Target("Right") + Target("Far")) +
                  items));
  const LwobObject all = EvaluateObject("All", 2);
  EXPECT_EQ(Bolts(all), 3u);
  EXPECT_TRUE(HasPoint(all, -3, 0, 0) && HasPoint(all, 3, 0, 0) && HasPoint(all, 0, 0, 9));

  // Loaded in reverse, the list is Far, Right, Left: Right is the earlier of the two nearest.
  ASSERT_EQ(TargetOrder("Near"), (std::vector<LWItemID>{Id("Far"), Id("Right"), Id("Left")}));
  const LwobObject near = EvaluateObject("Near", 2);
  EXPECT_EQ(Bolts(near), 1u);
  EXPECT_TRUE(HasPoint(near, 3, 0, 0));
  EXPECT_FALSE(HasPoint(near, -3, 0, 0));
}

// The first draw of the module's random source seeded with frame + object identifier.
std::size_t OneTargetIndex(int frame, LWItemID object, std::size_t candidates) {
  const auto seed = std::int32_t(std::uint32_t(frame) + object);
  std::uint32_t state = seed > 0 ? std::uint32_t(seed) : 1u;
  state = state * 1103515245u + 12345u;
  const double u = double(state & 0x7FFFu) / 32767.0;
  const auto index = std::size_t(u * double(candidates));
  return index < candidates ? index : candidates - 1;
}

TEST_F(LayoutModule, OneTargetIsTheSameForTheSameFrameAndObjectAndVariesOtherwise) {
  const std::string targets = Target("T0") + Target("T1") + Target("T2") + Target("T3");
  Start(SceneText(Carrier("First", "0 0 0 0", "StrikeMode 2\nName first.lwo\n" + targets) +
                  Carrier("Second", "0 0 0 0", "StrikeMode 2\nName second.lwo\n" + targets) +
                  Item("Object", "T0", {"0 1 0 0"}) + Item("Object", "T1", {"0 2 0 0"}) +
                  Item("Object", "T2", {"0 3 0 0"}) + Item("Object", "T3", {"0 4 0 0"})));
  const std::vector<LWItemID> order = TargetOrder("First");
  ASSERT_EQ(order.size(), 4u);
  std::set<std::pair<std::string, std::size_t>> chosen;
  for (const std::string object : {"First", "Second"}) {
    for (int frame = 1; frame <= 12; ++frame) {
      const std::size_t expected = OneTargetIndex(frame, Id(object), order.size());
      const double x = double(scene_->find(order[expected])->keys[0].position.x);
      for (int again = 0; again < 2; ++again) {
        const LwobObject o = EvaluateObject(object, frame);
        EXPECT_EQ(Bolts(o), 1u);
        EXPECT_TRUE(HasPoint(o, x, 0, 0)) << object << " frame " << frame;
      }
      chosen.insert({object, expected});
    }
  }
  EXPECT_GT(chosen.size(), 4u);  // the choice is not stuck on one target
}

TEST_F(LayoutModule, PositiveSeedsTimesFrameGiveTheSameBoltForTheSameFrame) {
  Start(SceneText(
      Carrier("Src", "0 0 0 0", Target("T", "    SegLen 0.3\n    Branches 3\n    Twist 0.4\n")) +
      Item("Object", "T", {"0 4 1 2"})));
  const std::string frame5 = Evaluate("Src", 5);
  const std::string frame9 = Evaluate("Src", 9);
  EXPECT_NE(frame5, frame9);
  EXPECT_EQ(Evaluate("Src", 5), frame5);
  ExpectSound(frame5);
  // At frame 0 the seeds become 0: the sources go on from where they were, so the shape
  // depends on what was drawn before and two evaluations differ.
  const std::string first0 = Evaluate("Src", 0);
  EXPECT_NE(Evaluate("Src", 0), first0);
}

std::string SurfaceChunk(const std::string& name, int r, int g, int b, bool oddTail) {
  std::string data = name;
  data.push_back('\0');
  if (data.size() % 2) data.push_back('\0');
  data += "COLR";
  PutU16(data, 4);
  data += std::string{char(r), char(g), char(b), '\0'};
  if (oddTail) data.push_back('!');  // an odd chunk, padded in the file
  return data;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(tq::ReplaceFile(path, bytes, tq::FileMode::Binary)) << path;
}

TEST_F(LayoutModule, SurfaceFilesReachTheObjectFileWithTheirChunkAndNumbers) {
  const std::string blue = SurfaceChunk("Blue", 0, 0, 255, true);
  const std::string red = SurfaceChunk("Red", 255, 0, 0, false);
  WriteFile(folder_.file("blue.srf"), Form("SURF", Chunk("SURF", blue)));
  // The last SURF chunk of a file is the one taken.
  WriteFile(folder_.file("red.srf"),
            Form("SURF", Chunk("SURF", SurfaceChunk("Old", 1, 1, 1, false)) + Chunk("SURF", red)));
  // Listed Plain, Red, Blue in the block: the instance strikes Blue, Red, then Plain.
  Start(SceneText(Carrier("Src", "0 0 0 0",
                          Target("Plain") + Target("R", "    Surface red.srf\n") +
                              Target("B", "    Surface blue.srf\n")) +
                  Item("Object", "B", {"0 5 0 0"}) + Item("Object", "R", {"0 0 5 0"}) +
                  Item("Object", "Plain", {"0 0 0 5"})));
  const std::string bytes = Evaluate("Src", 3);
  std::string type;
  std::vector<RawChunk> chunks;
  ASSERT_TRUE(WalkForm(bytes, type, chunks));
  std::vector<std::string> ids;
  for (const RawChunk& c : chunks) ids.push_back(c.id);
  ASSERT_EQ(ids, (std::vector<std::string>{"PNTS", "SRFS", "POLS", "SURF", "SURF"}));
  EXPECT_EQ(chunks[1].data, std::string("Blue\0\0Red\0", 10));
  // The odd first SURF chunk carries the file's bytes unchanged and a 0xFF pad byte that the
  // chunk length leaves out; the next chunk starts right after it.
  EXPECT_EQ(chunks[3].data, blue);
  EXPECT_EQ(chunks[3].length, blue.size());
  EXPECT_EQ(chunks[3].pad, 0xFF);
  EXPECT_EQ(chunks[4].offset, chunks[3].offset + 8 + blue.size() + 1);
  EXPECT_EQ(chunks[4].data, red);
  EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);

  LwobObject o;
  std::string error;
  ASSERT_TRUE(tqhost::ReadLwob(bytes, o, error)) << error;
  // Each bolt's polygons run from its origin point to its end; map polygons to bolts by the
  // chain start at the origin, in the order the bolts were written.
  std::vector<std::int32_t> surfaceOfBolt;
  for (const tqhost::LwobPolygon& p : o.polygons) {
    const float* a = &o.points[3 * o.vertices[p.first]];
    if (o.vertices[p.first] != 0 && a[0] == 0.0f && a[1] == 0.0f && a[2] == 0.0f)
      surfaceOfBolt.push_back(p.surface);
  }
  // Blue, Red, then the plain target wearing the surface loaded last (Red).
  EXPECT_EQ(surfaceOfBolt, (std::vector<std::int32_t>{1, 2, 2}));
  for (const tqhost::LwobPolygon& p : o.polygons) EXPECT_TRUE(p.surface == 1 || p.surface == 2);
}

TEST_F(LayoutModule, WithoutAnySurfaceEveryPolygonHasSurfaceOneAndSrfsIsEmpty) {
  Start(SceneText(Carrier("Src", "0 0 0 0", Target("T")) + Item("Object", "T", {"0 0 3 0"})));
  const std::string bytes = Evaluate("Src", 1);
  std::string type;
  std::vector<RawChunk> chunks;
  ASSERT_TRUE(WalkForm(bytes, type, chunks));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[1].id, "SRFS");
  EXPECT_EQ(chunks[1].length, 0u);
  const LwobObject o = EvaluateObject("Src", 1);
  ASSERT_FALSE(o.polygons.empty());
  for (const tqhost::LwobPolygon& p : o.polygons) {
    EXPECT_EQ(p.surface, 1);
    EXPECT_EQ(p.count, 2u);
  }
}

TEST_F(LayoutModule, DefaultsFileIsWrittenAtShutdownWithMakeCurveZeroAfterAStrike) {
  // First run without a defaults file: it exists after shutdown, holding the built-in values.
  Start(SceneText(Carrier("Src", "0 0 0 0", "")));
  Stop();
  std::string written;
  ASSERT_TRUE(tq::ReadWholeFile(folder_.file("default.tqo"), written, 64u << 20));
  std::erase(written, '\r');  // written in the platform's line convention
  EXPECT_EQ(written, "Thunderquill_Object_File\n1\n0\n1\n0.3\n0\n0\n0\n0\n0\n");
  tq::BoltParameters d;
  ASSERT_TRUE(tq::ReadBoltFileAt(folder_.file("default.tqo"), d));

  d.MakeCurve = 1;
  d.Branches = 4;
  ASSERT_TRUE(tq::WriteBoltFileAt(folder_.file("default.tqo"), d));
  Start(SceneText(Carrier("Src", "0 0 0 0", "")));
  Evaluate("Src", 1);  // nothing struck: MakeCurve stays
  Stop();
  tq::BoltParameters kept;
  ASSERT_TRUE(tq::ReadBoltFileAt(folder_.file("default.tqo"), kept));
  EXPECT_EQ(kept.MakeCurve, 1);

  Start(SceneText(Carrier("Src", "0 0 0 0", Target("T")) + Item("Object", "T", {"0 3 0 0"})));
  EXPECT_EQ(Bolts(EvaluateObject("Src", 1)), 1u);
  Stop();
  tq::BoltParameters after;
  ASSERT_TRUE(tq::ReadBoltFileAt(folder_.file("default.tqo"), after));
  EXPECT_EQ(after.MakeCurve, 0);
  EXPECT_EQ(after.Branches, 4);
}

TEST_F(LayoutModule, ADeletedItemIsDroppedByTheNextEvaluation) {
  const std::string targets = Target("A") + Target("B") + Target("C");
  Start(SceneText(Carrier("One", "0 0 0 0", "Name one.lwo\n" + targets) +
                  Carrier("Two", "0 0 0 0", "Name two.lwo\n" + targets) +
                  Item("Object", "A", {"0 1 0 0"}) + Item("Light", "B", {"0 2 0 0"}) +
                  Item("Bone", "C", {"0 3 0 0"})));
  Evaluate("One", 1);
  Evaluate("Two", 1);
  const LWItemID b = Id("B");
  ASSERT_TRUE(session_->removeItem(b));
  const LwobObject o = EvaluateObject("One", 2);
  EXPECT_EQ(TargetOrder("One"), (std::vector<LWItemID>{Id("C"), Id("A")}));
  EXPECT_EQ(Bolts(o), 2u);
  // The next instance sees an unchanged count and keeps its reference until the count
  // changes again; the missing item is simply not struck.
  EXPECT_EQ(TargetOrder("Two").size(), 3u);
  EXPECT_EQ(Bolts(EvaluateObject("Two", 2)), 2u);
  ASSERT_TRUE(session_->removeItem(Id("A")));
  Evaluate("Two", 3);
  EXPECT_EQ(TargetOrder("Two"), (std::vector<LWItemID>{Id("C")}));
  EXPECT_TRUE(session_->host().messageBoxes().empty());  // dropped without a message
}

TEST_F(LayoutModule, AStrikeFrameSwitchedOffIsNeverStruck) {
  // Byte 0 holds frames 0 to 7: 0x8F keeps 0 to 3 and 7. Byte 1 at 0 removes 8 to 15.
  for (int mode = 0; mode < 3; ++mode) {
    Start(SceneText(Carrier("Src", "0 0 0 0",
                            "StrikeMode " + std::to_string(mode) + "\n" +
                                Target("T", "    Strike 0 143\n    Strike 1 0\n")) +
                    Item("Object", "T", {"0 0 4 0"})));
    for (int frame = 0; frame <= 17; ++frame)
      EXPECT_EQ(Bolts(EvaluateObject("Src", frame)),
                frame <= 3 || frame == 7 || frame >= 16 ? 1u : 0u)
          << "mode " << mode << " frame " << frame;
    // Frames outside the set's range are no strike frames.
    EXPECT_EQ(Bolts(EvaluateObject("Src", -1)), 0u);
    EXPECT_EQ(Bolts(EvaluateObject("Src", 2008)), 0u);
    Stop();
  }
}

TEST_F(LayoutModule, ANewTargetHasTheBuiltInValuesAndDefaultTgtGivesTheRest) {
  // No "default.tgt": the Target line alone saves as the nine built-in lines, no Strike line.
  Start(SceneText(Carrier("Src", "0 0 0 0", "  Target @T\n") + Item("Object", "T", {"0 4 0 0"})));
  EXPECT_EQ(Save("Src"),
            (std::vector<std::string>{
                "Version 1", "StrikeMode 0", "Name tquill.lwo", "  Target 0x10000002",
                "    SegLen 1.000000", "    Twist 0.300000", "    Branches 0", "    BoltSeed 1",
                "    BranchSeed 1", "    Flags 0", "    StrikeRadius 0.000000",
                "    StrikeProbability 1.000000", "    Surface ", "End"}));
  Stop();

  // With one: an empty saved Surface keeps the surface it names, and SegmentLimit and
  // MakeCurve, which neither file holds, stay 0 whatever either says: the bolt is split by
  // length. The block has no End line and is read to its end.
  std::filesystem::create_directory(folder_.file("glow dir"));
  WriteFile(folder_.file("glow dir/blue.srf"),
            Form("SURF", Chunk("SURF", SurfaceChunk("Blue", 0, 0, 255, false))));
  WriteFile(folder_.file("default.tgt"),
            "SegLen 1\nTwist 0\nSegmentLimit 1\nMakeCurve 1\nSurface glow dir/blue.srf\n");
  Start(
      "ThunderquillScene 1\nObject Src\n  Plugin ObjReplacementHandler Thunderquill\n"
      "Version 1\n  Target @T\n    Surface \n    SegmentLimit 1\n    MakeCurve 1\n"
      "    BoltSeed 9\n  EndPlugin\nObject T\n  Key 0 0 4 0\n");
  const std::vector<std::string> saved = Save("Src");
  ASSERT_EQ(saved.size(), 14u);
  EXPECT_EQ(saved[4], "    SegLen 1.000000");
  EXPECT_EQ(saved[5], "    Twist 0.000000");
  EXPECT_EQ(saved[7], "    BoltSeed 9");
  EXPECT_EQ(saved[12], "    Surface glow dir/blue.srf");
  const LwobObject o = EvaluateObject("Src", 1);
  // Halved by length down to 1: four segments, not the two of one level.
  EXPECT_EQ(o.pointCount(), 1u + 5u);
  ASSERT_EQ(o.polygons.size(), 4u);
  for (const tqhost::LwobPolygon& p : o.polygons) EXPECT_EQ(p.count, 2u);
  for (double y : {1.0, 2.0, 3.0, 4.0}) EXPECT_TRUE(HasPoint(o, 0, y, 0)) << y;
  EXPECT_EQ(o.surfaceNames, std::vector<std::string>{"Blue"});
}

TEST_F(LayoutModule, ATargetNumberOfNoItemIsDroppedByTheFirstObjectEvaluatedOnly) {
  Start(SceneText(Carrier("First", "0 5 5 5", "Name first.lwo\n  Target 0x1A\n") +
                  Carrier("Second", "0 5 5 5", "Name second.lwo\n  Target 0x1A\n")));
  EXPECT_EQ(Bolts(EvaluateObject("First", 1)), 0u);
  EXPECT_TRUE(TargetOrder("First").empty());
  // The item count is the one the first evaluation saw: the reference stays, and the host
  // places an item it does not have at the world origin.
  const LwobObject second = EvaluateObject("Second", 1);
  EXPECT_EQ(TargetOrder("Second"), std::vector<LWItemID>{0x1A});
  EXPECT_EQ(Bolts(second), 1u);
  EXPECT_TRUE(HasPoint(second, -5, -5, -5));
}

TEST_F(LayoutModule, TwoInstancesWithTheSameNameRewriteTheSameFile) {
  Start(SceneText(Carrier("One", "0 0 0 0", "Name shared.lwo\n" + Target("A")) +
                  Carrier("Two", "0 0 0 0", "Name shared.lwo\n" + Target("B")) +
                  Item("Object", "A", {"0 1 0 0"}) + Item("Object", "B", {"0 0 2 0"})));
  for (int frame = 1; frame <= 2; ++frame) {
    const LwobObject one = EvaluateObject("One", frame);
    EXPECT_EQ(lastFile_, "shared.lwo");
    EXPECT_TRUE(HasPoint(one, 1, 0, 0));
    EXPECT_FALSE(HasPoint(one, 0, 2, 0));
    const LwobObject two = EvaluateObject("Two", frame);
    EXPECT_EQ(lastFile_, "shared.lwo");
    EXPECT_TRUE(HasPoint(two, 0, 2, 0));
    EXPECT_FALSE(HasPoint(two, 1, 0, 0));
  }
}

TEST_F(LayoutModule, DamagedSurfaceFilesGiveOnlyTheirCompleteChunks) {
  const std::string green = SurfaceChunk("Green", 0, 255, 0, false);
  // A complete SURF chunk, then one whose length runs far past the end of the file.
  std::string cut = Form("SURF", Chunk("SURF", green));
  cut += "SURF";
  PutU32(cut, 0x7FFFFFF0u);
  cut += "Lost";
  WriteFile(folder_.file("cut.srf"), cut);
  // Only a SURF chunk that runs past the end: no surface in the file.
  std::string broken = "FORM";
  PutU32(broken, 100);
  broken += "SURFSURF";
  PutU32(broken, 64);
  broken += "Half";
  WriteFile(folder_.file("broken.srf"), broken);
  for (const auto& [file, name, data] :
       {std::tuple<std::string, std::string, std::string>{"cut.srf", "Green", green},
        {"broken.srf", "Default", ""}}) {
    SCOPED_TRACE(file);
    Start(SceneText(Carrier("Src", "0 0 0 0", Target("T", "    Surface " + file + "\n")) +
                    Item("Object", "T", {"0 0 3 0"})));
    const LwobObject o = EvaluateObject("Src", 1);
    EXPECT_EQ(Bolts(o), 1u);
    EXPECT_EQ(o.surfaceNames, std::vector<std::string>{name});
    EXPECT_EQ(o.surfaceChunks, std::vector<std::string>{data});
    Stop();
  }
}

TEST_F(LayoutModule, OpeningTheInterfaceDropsMissingTargetsWithAMessageEach) {
  // Loaded in reverse: the instance's list is D, C, B, A.
  Start(SceneText(Carrier("Src", "0 0 0 0", Target("A") + Target("B") + Target("C") + Target("D")) +
                  Item("Object", "A", {}) + Item("Light", "B", {}) + Item("Camera", "C", {}) +
                  Item("Bone", "D", {})));
  const LWItemID b = Id("B"), c = Id("C");
  ASSERT_TRUE(session_->removeItem(Id("D")));
  ASSERT_TRUE(session_->removeItem(Id("A")));
  std::string error;
  ASSERT_TRUE(session_->openInterface(Id("Src"), error)) << error;  // the dialog cancels
  EXPECT_EQ(TargetOrder("Src"), (std::vector<LWItemID>{c, b}));
  const auto& boxes = session_->host().messageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const tqhost::MessageBoxCall& box : boxes) {
    EXPECT_EQ(box.text, "Referenced Target Does Not Exist.\nDeleting Reference.");
    EXPECT_EQ(box.title, "Invalid Item Reference");
    EXPECT_EQ(box.buttons, TQ_MB_OK);
  }
}

TEST_F(LayoutModule, TargetsAreTakenOneFrameAheadInTheSourcesOwnAxes) {
  // The source turns to heading 90 (its forward is +X); the target moves along X.
  Start(SceneText(Carrier("Src", "0 1 1 1  90 0 0", Target("T")) +
                      Item("Object", "T", {"0 1 1 1", "10 11 1 1"}),
                  1, 60, 10.0));
  const LwobObject o = EvaluateObject("Src", 4);
  ASSERT_EQ(Bolts(o), 1u);
  // At frame 5 the target is 5 ahead along the source's forward axis: (0, 0, 5) in its axes.
  bool found = false;
  for (std::size_t i = 0; i < o.pointCount(); ++i)
    found = found || (std::fabs(o.points[3 * i]) < 1e-5 && std::fabs(o.points[3 * i + 1]) < 1e-5 &&
                      std::fabs(o.points[3 * i + 2] - 5.0f) < 1e-5);
  EXPECT_TRUE(found);
}

TEST_F(LayoutModule, AnInstanceMadeWhileItemInfoIsMissingBuildsNothing) {
  Start(SceneText(Carrier("Src", "0 0 0 0", Target("T")) + Item("Object", "T", {"0 1 0 0"}) +
                  Item("Object", "Fresh", {})));
  session_->host().hideService(LW_ITEM_INFO_NAME);
  ASSERT_TRUE(session_->addHandler(Id("Fresh")));
  session_->loadBlock(Id("Fresh"), Save("Src"));
  const auto file = session_->evaluate(Id("Fresh"), 1);
  EXPECT_FALSE(file && std::filesystem::exists(folder_.file(*file)));
  EXPECT_EQ(Save("Fresh"), Save("Src"));  // its target is kept
}

TEST_F(LayoutModule, ACloneCopiesTheInstanceAndOutlivesIt) {
  Start(SceneText(Carrier("Src", "0 0 0 0",
                          "StrikeMode 1\nName src.lwo\n" + Target("T") +
                              Target("U", "    Surface s p a c e.srf\n")) +
                  Item("Object", "T", {"0 1 0 0"}) + Item("Object", "U", {"0 2 0 0"}) +
                  Item("Object", "Copy", {})));
  ASSERT_TRUE(session_->addHandler(Id("Copy"), Id("Src")));
  const std::vector<std::string> original = Save("Src");
  EXPECT_EQ(Save("Copy"), original);
  EXPECT_NE(std::find(original.begin(), original.end(), "    Surface s p a c e.srf"),
            original.end());
  ASSERT_TRUE(session_->removeItem(Id("Src")));
  EXPECT_EQ(Save("Copy"), original);
}

TEST_F(LayoutModule, BoltsThatWouldOverflowThePointNumbersAreLeftOut) {
  // Over 40 units a SegLen of 0.002 makes more nodes than the generator builds; 0.004 makes
  // 32769, so two such bolts do not fit one file's 16-bit point numbers.
  Start(SceneText(Carrier("Src", "0 0 0 0",
                          Target("Small") + Target("Big2", "    SegLen 0.004\n") +
                              Target("Big1", "    SegLen 0.004\n") +
                              Target("Huge", "    SegLen 0.002\n")) +
                  Item("Object", "Huge", {"0 0 -40 0"}) + Item("Object", "Big1", {"0 40 0 0"}) +
                  Item("Object", "Big2", {"0 0 0 40"}) + Item("Object", "Small", {"0 0 4 0"})));
  // Struck in the order Huge, Big1, Big2, Small.
  for (int frame = 1; frame <= 2; ++frame) {
    const std::string bytes = Evaluate("Src", frame);
    ExpectSound(bytes);
    LwobObject o;
    std::string error;
    ASSERT_TRUE(tqhost::ReadLwob(bytes, o, error));
    EXPECT_LE(o.pointCount(), 65536u);
    EXPECT_FALSE(HasPoint(o, 0, -40, 0));
    EXPECT_TRUE(HasPoint(o, 40, 0, 0));
    EXPECT_FALSE(HasPoint(o, 0, 0, 40));
    EXPECT_TRUE(HasPoint(o, 0, 4, 0));
  }
}

TEST_F(LayoutModule, ModuleLoadsUnloadsAndLoadsAgainInOneProcess) {
  const std::string scene = SceneText(Carrier("Src", "0 0 0 0", Target("T", "    BoltSeed 0\n")) +
                                      Item("Object", "T", {"0 2 2 0"}));
  std::string first;
  for (int round = 0; round < 3; ++round) {
    Start(scene);
    // A seed of 0 continues the random sources from where a fresh module starts them.
    const std::string bytes = Evaluate("Src", 1);
    ExpectSound(bytes);
    if (round == 0)
      first = bytes;
    else
      EXPECT_EQ(bytes, first) << "round " << round;
    Stop();
  }
}

}  // namespace
}  // namespace tqtest
