// The per-frame evaluation against a fake host: which targets are struck, where the bolts
// go, and what reaches the object file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "bolt_emission.h"
#include "bolt_generator.h"
#include "evaluation.h"
#include "fake_layout_host.h"
#include "fixed_text.h"
#include "lwob_builder.h"
#include "random_source.h"
#include "strike_selection.h"
#include "surface_file.h"
#include "test_support.h"

namespace {

using tqtest::FakeLayoutHost;
using tqtest::LwobObject;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each test starts with a source object at the world origin and an instance bound to the fake
// host's module, with no targets yet. A test adds targets, alters the instance or the host, then
// calls evaluate and inspects the parsed object. The layout member lives as long as the test, so
// what it keeps between evaluations, such as the last item count, carries over from one call to
// the next.
class EvaluationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = host.addItem(LW_ITEM_OBJECT, "Source", {0, 0, 0});
    instance = tq::CreateInstance(&host.module);
  }

  // A target whose bolt is exactly three points: origin, midpoint and the target itself.
  tq::TargetEntry& addTarget(tq::Vector3 where, double radius = 0.0) {
    auto e = std::make_unique<tq::TargetEntry>();
    e->item = host.addItem(LW_ITEM_OBJECT, "T", where);
    // Far longer than the distances used here, so the bolt is split at its midpoint and no
    // further. Ends relies on this; tests that want finer bolts lower the value on the returned
    // entry.
    e->parameters.SegLen = 1e9;
    e->parameters.Twist = 0.0;
    e->StrikeRadius = radius;
    // The entry sits on the heap behind a unique_ptr, so this reference survives a later addTarget
    // that makes the list grow. It dangles once the list is cleared or the target is dropped.
    tq::TargetEntry& ref = *e;
    instance->targets.push_back(std::move(e));
    return ref;
  }

  LwobObject evaluate(std::int32_t frame, tq::BoltInstance* which = nullptr) {
    // Without this, a run that writes nothing would leave the previous object in place, and its
    // bytes would be parsed as the new result.
    std::remove("tquill.lwo");
    LWObjReplacementAccess access = tqtest::AccessFor(source, frame);
    tq::BoltInstance& inst = which ? *which : *instance;
    tq::EvaluateInstance(inst, access, layout);
    lastFileName = access.newFilename;
    lastBytes = tqtest::ReadFile("tquill.lwo");
    return tqtest::ParseLwob(lastBytes);
  }

  // The far end of every three-point bolt after the origin point, in file order.
  static std::vector<tq::Vector3> Ends(const LwobObject& obj) {
    std::vector<tq::Vector3> ends;
    // Point 0 is the object's origin point and each bolt adds three more, so two bolts give 7
    // points with ends at 3 and 6. An object with the origin alone gives an empty list. One bolt
    // of another size would shift all later ends, so this suits only bolts made with the helper's
    // SegLen.
    for (std::size_t p = 3; p < obj.pointCount(); p += 3)
      ends.push_back({obj.points[3 * p], obj.points[3 * p + 1], obj.points[3 * p + 2]});
    return ends;
  }

  // Members are destroyed in reverse order: the instance goes before the host whose module it
  // points to, and the working folder goes last.
  tqtest::ScopedWorkDir dir;
  FakeLayoutHost host;
  tq::LayoutModule layout;
  LWItemID source = 0;
  std::unique_ptr<tq::BoltInstance> instance;
  const char* lastFileName = nullptr;
  std::string lastBytes;
};

MATCHER_P3(IsPoint, x, y, z, "") {
  // Both sides are narrowed to float because the object file stores coordinates in single
  // precision. The match is exact, without tolerance, so a NaN coordinate matches nothing.
  return float(arg.x) == float(x) && float(arg.y) == float(y) && float(arg.z) == float(z);
}

TEST_F(EvaluationTest, NoTargetsWritesTheOriginOnly) {
  const LwobObject obj = evaluate(1);
  ASSERT_TRUE(obj.valid) << obj.error;
  // 12 bytes of FORM header, 8 of PNTS chunk header and 12 for one point of three floats make 32,
  // which leaves no room for even an empty SRFS or POLS chunk.
  EXPECT_EQ(lastBytes.size(), 32u);
  // This compares pointers, not text: the host receives the address of the instance's own Name
  // buffer, so the name is valid only as long as the instance is.
  EXPECT_EQ(lastFileName, instance->Name);
  EXPECT_EQ(obj.pointCount(), 1u);
}

TEST_F(EvaluationTest, PositionsAreTakenOneFrameAhead) {
  addTarget({3, 0, 0});
  evaluate(9);
  ASSERT_FALSE(host.queryTimes.empty());
  // Frame 9 at 30 frames per second is time 0.3, and one frame more makes 0.3333. The fake host
  // logs the time of each parameter query, so a single query at the plain frame time would fail
  // here.
  for (double t : host.queryTimes) EXPECT_DOUBLE_EQ(t, 9.0 / 30.0 + 1.0 / 30.0);
}

TEST_F(EvaluationTest, WithoutAUsableFrameRatePositionsAreTakenAtTheFrame) {
  addTarget({3, 0, 0});
  for (double fps : {0.0, -24.0, kNaN, kInf}) {
    SCOPED_TRACE(fps);
    host.sceneInfo.framesPerSecond = fps;
    host.queryTimes.clear();
    // The record's time is still computed at 30 frames per second, so 6 / 30 is a usable time even
    // though the scene's rate is not. The test calls EvaluateInstance itself because evaluate
    // would not keep this apart.
    LWObjReplacementAccess access = tqtest::AccessFor(source, 6, 30.0);
    tq::EvaluateInstance(*instance, access, layout);
    ASSERT_FALSE(host.queryTimes.empty());
    for (double t : host.queryTimes) EXPECT_EQ(t, 6.0 / 30.0);
    // The target must still be struck: an unusable rate may cost the look-ahead, but it must not
    // turn positions into NaN and lose the bolt.
    EXPECT_EQ(Ends(tqtest::ParseLwob(tqtest::ReadFile("tquill.lwo"))).size(), 1u);
  }
}

TEST_F(EvaluationTest, DegenerateSourceAxesStrikeNothingInAnyMode) {
  host.item(source).right = {0, 0, 0};  // no inverse; the transpose loses a direction
  host.item(source).up = {0, 0, 0};
  host.item(source).forward = {kNaN, 0, 0};
  addTarget({3, 1, 0});
  for (std::int32_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    // All three valid modes are covered because they turn the world offset into source axes in
    // different ways, some with the inverse and one with the transpose. In each case the file is
    // still written, holding just the origin.
    instance->StrikeMode = mode;
    const LwobObject obj = evaluate(1);
    ASSERT_TRUE(obj.valid) << obj.error;
    EXPECT_EQ(obj.pointCount(), 1u);
  }
}

TEST_F(EvaluationTest, RadiusTest) {
  struct Case {
    double radius;
    bool struck;
  };
  // The target stands at distance 2.
  const Case cases[] = {{2.0, false},  {2.0001, true}, {0.0, true},  {1e-200, true}, {-3.0, true},
                        {-1.0, false}, {kInf, true},   {kNaN, true}, {1.9999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    // This empties only the instance's list; the host keeps the items of earlier cases, which does
    // no harm because nothing refers to them any more.
    instance->targets.clear();
    addTarget({0, 2, 0}, c.radius);
    const LwobObject obj = evaluate(1);
    ASSERT_TRUE(obj.valid) << obj.error;
    EXPECT_EQ(Ends(obj).size(), c.struck ? 1u : 0u);
  }
}

TEST_F(EvaluationTest, TargetAtTheSourceIsNeverStruck) {
  // The radius is 0, so no limit applies; it is the zero offset, which gives a bolt no length or
  // direction, that rules the target out.
  addTarget({0, 0, 0});
  EXPECT_EQ(evaluate(1).pointCount(), 1u);
}

TEST_F(EvaluationTest, AllTargetsAreStruckInListOrderInTheSourcesAxes) {
  host.item(source).position = {1, 1, 1};
  // A quarter turn: the source's right axis points along world y.
  host.item(source).right = {0, 1, 0};
  host.item(source).up = {-1, 0, 0};
  // The offsets from the source are (0, 5, 0) and (-3, 0, 0). Projected on right they give 5 and
  // 0, on up 0 and 3, hence the local ends (5, 0, 0) and (0, 3, 0).
  addTarget({1, 6, 1});
  addTarget({-2, 1, 1});
  const LwobObject obj = evaluate(1);
  ASSERT_TRUE(obj.valid) << obj.error;
  EXPECT_THAT(Ends(obj), ::testing::ElementsAre(IsPoint(5, 0, 0), IsPoint(0, 3, 0)));
  // Each three-point bolt has two segments, and each segment is a polygon of two vertices, so two
  // bolts make four.
  EXPECT_EQ(obj.polygons.size(), 4u);
  for (const tqtest::LwobPolygon& p : obj.polygons) EXPECT_EQ(p.vertices.size(), 2u);
}

TEST_F(EvaluationTest, InverseForAllAndNearestTransposeForOneTarget) {
  // Axes of length 2: the inverse halves the offset, the transpose doubles it.
  host.item(source).right = {2, 0, 0};
  host.item(source).up = {0, 2, 0};
  host.item(source).forward = {0, 0, 2};
  // The modes disagree on this target because they measure the radius in different spaces.
  // Striking all uses the local offset of 1.5, inside the radius of 2; striking the nearest uses
  // the world offset of 3, outside it.
  addTarget({3, 0, 0}, 2.0);
  instance->StrikeMode = tq::kStrikeAllTargets;  // d2 of the local offset: 2.25 < 4
  EXPECT_THAT(Ends(evaluate(1)), ::testing::ElementsAre(IsPoint(1.5, 0, 0)));
  instance->StrikeMode = tq::kStrikeNearestTarget;  // d2 of the world offset: 9
  EXPECT_TRUE(Ends(evaluate(1)).empty());
  // With the limit lifted, the nearest mode does strike, and the end at 1.5 shows that it builds
  // the bolt with the inverse although it tested the distance in world space.
  instance->targets[0]->StrikeRadius = 0.0;
  EXPECT_THAT(Ends(evaluate(1)), ::testing::ElementsAre(IsPoint(1.5, 0, 0)));
  instance->StrikeMode = tq::kStrikeOneTarget;
  // The transpose multiplies the offset of 3 by the axis length of 2. The two methods agree only
  // for axes of unit length at right angles, which is why other tests cannot tell them apart.
  EXPECT_THAT(Ends(evaluate(1)), ::testing::ElementsAre(IsPoint(6, 0, 0)));
}

TEST_F(EvaluationTest, NearestTargetTiesGoToTheEarlierTarget) {
  instance->StrikeMode = tq::kStrikeNearestTarget;
  addTarget({4, 0, 0});
  addTarget({0, 3, 0});
  addTarget({0, 0, 3});  // as near as the second: the second stays
  // The distances are 4, 3 and 3. A candidate replaces the current one only when it is strictly
  // nearer, so list order decides ties.
  EXPECT_THAT(Ends(evaluate(1)), ::testing::ElementsAre(IsPoint(0, 3, 0)));
  addTarget({0, 0, -2.5});  // strictly nearer
  EXPECT_THAT(Ends(evaluate(1)), ::testing::ElementsAre(IsPoint(0, 0, -2.5)));
}

TEST_F(EvaluationTest, OneTargetIsTheSameForTheSameFrameAndObject) {
  instance->StrikeMode = tq::kStrikeOneTarget;
  // Distances and directions all differ, so the end point alone tells which target was drawn.
  const tq::Vector3 places[] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {4, 0, 0}};
  for (const tq::Vector3& p : places) addTarget(p);
  std::set<std::size_t> chosen;
  for (std::int32_t frame : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(frame);
    const auto ends = Ends(evaluate(frame));
    const std::string first = lastBytes;
    ASSERT_EQ(ends.size(), 1u);
    // The same frame is evaluated twice with the same layout object. Equal bytes show that the
    // generator is seeded anew each time, rather than continuing from the previous draw.
    EXPECT_EQ(Ends(evaluate(frame)).size(), 1u);
    EXPECT_EQ(lastBytes, first);
    // The seed is the frame number plus the object identifier, added as unsigned so that the sum
    // wraps instead of overflowing. The source is the first item added, 0x1001 or 4097, so frame 1
    // gives seed 4098.
    tq::RandomSource draw(std::int32_t(std::uint32_t(frame) + source));
    const auto index = std::size_t(draw.nextUnit(0) * 4.0);
    const tq::Vector3 want = places[index];
    EXPECT_THAT(ends[0], IsPoint(want.x, want.y, want.z));
    chosen.insert(index);
  }
  EXPECT_GT(chosen.size(), 1u);  // the seed changes with the frame
}

TEST_F(EvaluationTest, OneTargetDrawOfExactlyOneStrikesTheLast) {
  // The first seed whose first draw is 32767, the largest, which maps to 1.0.
  std::int32_t seed = 1;
  while (((std::uint32_t(seed) * 1103515245u + 12345u) & 0x7FFFu) != 0x7FFFu) ++seed;
  // A draw of 1.0 times 3 targets gives 3, one past the last index, so the result is held at 2. In
  // the next line the frame and identifier again add up to the seed, and 7 is held at 6.
  EXPECT_EQ(tq::OneTargetIndex(seed, 0, 3), 2u);
  EXPECT_EQ(tq::OneTargetIndex(seed - 100, LWItemID(100), 7), 6u);

  // Through the evaluation: an object whose identifier plus the frame gives that seed.
  host.items.clear();
  source = host.addItem(LW_ITEM_OBJECT, "Source", {0, 0, 0}, LWItemID(seed - 10));
  instance->StrikeMode = tq::kStrikeOneTarget;
  addTarget({1, 0, 0});
  addTarget({2, 0, 0});
  addTarget({3, 0, 0});
  const LwobObject obj = evaluate(10);
  ASSERT_TRUE(obj.valid) << obj.error;
  EXPECT_THAT(Ends(obj), ::testing::ElementsAre(IsPoint(3, 0, 0)));
}

TEST_F(EvaluationTest, SeedsTimesFrameGiveTheSameBoltForTheSameFrame) {
  tq::TargetEntry& t = addTarget({10, 0, 0});
  // The helper's straight, coarse bolt would hide the random part, so segments, twist and branches
  // are set to values that let the seeds show in the bytes.
  t.parameters.SegLen = 0.5;
  t.parameters.Twist = 0.3;
  t.parameters.Branches = 3;
  t.parameters.BoltSeed = 7;
  t.parameters.BranchSeed = 11;
  evaluate(5);
  const std::string frame5 = lastBytes;
  evaluate(6);
  EXPECT_NE(lastBytes, frame5);
  // Going back to frame 5 after frame 6 shows that the shape depends on the frame and not on the
  // order in which frames are rendered.
  evaluate(5);
  EXPECT_EQ(lastBytes, frame5);
  EXPECT_TRUE(tqtest::ParseLwob(frame5).valid);
}

TEST_F(EvaluationTest, MakeCurveOfTheDefaultsIsZeroAfterAStrike) {
  host.module.defaults.MakeCurve = 1;
  evaluate(1);
  EXPECT_EQ(host.module.defaults.MakeCurve, 1);  // nothing struck yet
  addTarget({5, 0, 0});
  const LwobObject obj = evaluate(1);
  // The strike changes the module's shared defaults, not just the target's own parameters. The
  // polygons below are separate two-vertex segments, not a single curve.
  EXPECT_EQ(host.module.defaults.MakeCurve, 0);
  ASSERT_EQ(obj.polygons.size(), 2u);
  EXPECT_EQ(obj.polygons[0].vertices.size(), 2u);
}

TEST_F(EvaluationTest, FramesOutsideTheSetAreNeverStruck) {
  // The set holds one bit per frame, lowest bit first, eight to a byte: frame 3 is bit 3 of byte
  // 0, so the byte becomes 0xF7 and frame 4 stays allowed.
  addTarget({1, 0, 0}).strikeFrames[0] = 0xFF & ~(1u << 3);
  for (std::int32_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    instance->StrikeMode = mode;
    EXPECT_TRUE(Ends(evaluate(3)).empty());
    EXPECT_EQ(Ends(evaluate(4)).size(), 1u);
    // Frames below zero or past the end of the set count as not allowed.
    for (std::int32_t frame : {-1, 2008, 5000}) EXPECT_TRUE(Ends(evaluate(frame)).empty()) << frame;
  }
}

TEST_F(EvaluationTest, ADeletedItemIsDroppedByTheNextEvaluation) {
  // The identifier is copied out because the entry itself is destroyed when the evaluation drops
  // the target.
  const LWItemID gone = addTarget({1, 0, 0}).item;
  addTarget({2, 0, 0});
  auto other = tq::CreateInstance(&host.module);
  auto copy = std::make_unique<tq::TargetEntry>(*instance->targets[0]);
  other->targets.push_back(std::move(copy));
  // This first evaluation stores the host's item count in the shared layout object. The removal
  // then shows up as a changed count at the next evaluation, which is what makes it look for dead
  // targets.
  evaluate(1);
  host.removeItem(gone);
  const LwobObject obj = evaluate(2);
  ASSERT_EQ(instance->targets.size(), 1u);
  EXPECT_THAT(Ends(obj), ::testing::ElementsAre(IsPoint(2, 0, 0)));
  EXPECT_TRUE(host.messages.empty());
  // The other instance sees an unchanged count and keeps its reference.
  evaluate(2, other.get());
  EXPECT_EQ(other->targets.size(), 1u);
}

TEST_F(EvaluationTest, UnknownStrikeModeBuildsNothing) {
  addTarget({1, 0, 0});
  for (std::int32_t mode : {-1, 3, 1000}) {
    instance->StrikeMode = mode;
    LWObjReplacementAccess access = tqtest::AccessFor(source, 1);
    // A name set beforehand shows that an unknown mode returns without touching the access record,
    // so the host would keep the object it had.
    access.newFilename = "previous.lwo";
    tq::EvaluateInstance(*instance, access, layout);
    EXPECT_STREQ(access.newFilename, "previous.lwo");
    EXPECT_FALSE(tqtest::FileExists("tquill.lwo"));
  }
}

TEST_F(EvaluationTest, InertInstancesBuildNothing) {
  addTarget({1, 0, 0});
  auto noModule = tq::CreateInstance(nullptr);
  // This instance is created while the item service is withheld; the service is then offered again
  // before the evaluation.
  host.offerItemInfo = false;
  auto noItems = tq::CreateInstance(&host.module);
  host.offerItemInfo = true;
  host.offerSceneInfo = false;  // looked up again by every evaluation
  // The fixture's own instance was created with all services on offer, so it is the missing scene
  // info alone that stops it.
  for (tq::BoltInstance* inst : {noModule.get(), noItems.get(), instance.get()}) {
    LWObjReplacementAccess access = tqtest::AccessFor(source, 1);
    tq::EvaluateInstance(*inst, access, layout);
    EXPECT_EQ(access.newFilename, nullptr);
    EXPECT_FALSE(tqtest::FileExists("tquill.lwo"));
  }
  // An evaluation that cannot run must not take its targets for deleted ones and drop them.
  EXPECT_EQ(instance->targets.size(), 1u);
}

TEST_F(EvaluationTest, SurfaceFileReachesTheObject) {
  // The explicit length of 5 keeps the zero byte that ends the name. An odd chunk needs a pad byte
  // in the file, and the comparison below shows that the pad does not become part of the data.
  const std::string surf =
      std::string("Glow\0", 5) + "COLR" + tqtest::U32(4) + "\1\2\3\4";  // odd: 13
  tqtest::WriteFile("glow.srf", tqtest::Form("SURF", tqtest::Chunk("SURF", surf)));
  tq::SetFixedText(addTarget({1, 0, 0}).Surface, "glow.srf");
  addTarget({2, 0, 0});  // no surface of its own: wears the one loaded last
  const LwobObject obj = evaluate(1);
  ASSERT_TRUE(obj.valid) << obj.error;
  EXPECT_EQ(obj.surfaceNames, std::vector<std::string>{"Glow"});
  EXPECT_EQ(obj.surfChunks, std::vector<std::string>{surf});
  ASSERT_EQ(obj.polygons.size(), 4u);
  // Surface numbers in polygons start at 1, and both bolts share the one surface that was loaded.
  for (const tqtest::LwobPolygon& p : obj.polygons) EXPECT_EQ(p.surface, 1);
  ASSERT_NE(host.module.currentSurface, nullptr);
  EXPECT_STREQ(host.module.currentSurface->name, "Glow");

  // A missing surface file gives the surface "Default" without bytes.
  tq::SetFixedText(instance->targets[0]->Surface, "missing.srf");
  // The surface is loaded again for each evaluation, so "Glow" from the previous run does not
  // linger when its file is no longer found.
  const LwobObject fallback = evaluate(1);
  EXPECT_EQ(fallback.surfaceNames, std::vector<std::string>{"Default"});
  EXPECT_EQ(fallback.surfChunks, std::vector<std::string>{""});
}

TEST_F(EvaluationTest, SurfacesBeyondTheirBoundsAreDamage) {
  addTarget({1, 0, 0});
  const std::string name("Big\0", 4);
  const std::size_t atBound = tq::kMaxSurfaceChunkBytes - name.size() - 6;  // 6: a sub-chunk header
  const struct {
    const char* what;
    std::string file;
    const char* surface;
  } cases[] = {
      {"a SURF chunk at its bound",
       tqtest::Form("SURF", tqtest::Chunk("SURF", name + "TIMG" + std::string(2, '\0') +
                                                      std::string(atBound, 'i'))),
       "Big"},
      {"one byte over",
       tqtest::Form("SURF", tqtest::Chunk("SURF", name + "TIMG" + std::string(2, '\0') +
                                                      std::string(atBound + 1, 'i'))),
       "Default"},
      {"a file over its bound",
       tqtest::Form("SURF", tqtest::Chunk("SURF", name) +
                                tqtest::Chunk("JUNK", std::string(tq::kMaxSurfaceFileBytes, 'j'))),
       "Default"},
  };
  for (const auto& c : cases) {
    tqtest::WriteFile("big.srf", c.file);
    tq::SetFixedText(instance->targets[0]->Surface, "big.srf");
    const LwobObject obj = evaluate(1);
    ASSERT_TRUE(obj.valid) << c.what << ": " << obj.error;
    EXPECT_EQ(obj.surfaceNames, std::vector<std::string>{c.surface}) << c.what;
    // Damage is never copied into the frame's object.
    EXPECT_LE(lastBytes.size(), tq::kMaxSurfaceChunkBytes + 1024) << c.what;
  }
  std::remove("big.srf");
}

TEST_F(EvaluationTest, TheEvaluationKnowsWhetherItWroteTheFile) {
  addTarget({1, 0, 0});
  LWObjReplacementAccess access = tqtest::AccessFor(source, 1);
  EXPECT_TRUE(tq::EvaluateInstance(*instance, access, layout));
  // A folder at the name: nothing can be written, and the host still gets the name.
  std::remove("tquill.lwo");
  // The file from the first evaluation had to go first, since a folder cannot be created where a
  // file of that name exists.
  ASSERT_TRUE(std::filesystem::create_directory("tquill.lwo"));
  access = tqtest::AccessFor(source, 2);
  EXPECT_FALSE(tq::EvaluateInstance(*instance, access, layout));
  EXPECT_STREQ(access.newFilename, "tquill.lwo");
  std::filesystem::remove("tquill.lwo");
  instance->StrikeMode = 9;
  // An unknown mode reports false as well, so false covers both a failed write and nothing to
  // write.
  EXPECT_FALSE(tq::EvaluateInstance(*instance, access, layout));
}

TEST_F(EvaluationTest, WithoutAnySurfaceEveryPolygonHasSurfaceOneAndSrfsIsEmpty) {
  addTarget({1, 0, 0});
  const LwobObject obj = evaluate(1);
  EXPECT_TRUE(obj.surfaceNames.empty());
  // Once there are polygons, the SRFS chunk is written even with no names in it, and it comes
  // before POLS.
  EXPECT_EQ(obj.chunkOrder, (std::vector<std::string>{"PNTS", "SRFS", "POLS"}));
  for (const tqtest::LwobPolygon& p : obj.polygons) EXPECT_EQ(p.surface, 1);
}

TEST_F(EvaluationTest, BoltsThatWouldOverflowPointNumbersAreLeftOut) {
  // Each of the first two bolts has 32769 points (2^15 equal segments); both together with
  // the origin would need 65539 point numbers, so the second is left out.
  for (int i = 0; i < 2; ++i) addTarget({40, 0, 0}).parameters.SegLen = 0.0013;
  tq::TargetEntry& tooLarge = addTarget({40, 0, 0});
  // By the same halving, 0.0001 would need 2^19 segments. Leaving this bolt out does not end the
  // loop: the small one after it is still built.
  tooLarge.parameters.SegLen = 0.0001;  // beyond what the generator builds: refused
  addTarget({0, 5, 0});                 // a small bolt still fits
  const LwobObject obj = evaluate(1);
  ASSERT_TRUE(obj.valid) << obj.error;
  EXPECT_EQ(obj.pointCount(), 1u + 32769u + 3u);
  EXPECT_EQ(obj.polygons.size(), 32768u + 2u);
  // The object has 32773 points numbered from 0, so the last is 32772. That is above 32767, so the
  // number must be read as unsigned 16-bit.
  EXPECT_EQ(obj.polygons.back().vertices.back(), 32772);
}

// Bolts that cannot be written are not built where a later strike resets both random
// sources through bolts that cannot be written either. Whatever is skipped, the file must be
// what building every bolt in order, and writing those that fit, gives.
TEST_F(EvaluationTest, SkippedBoltsLeaveTheFileAsBuildingEveryBoltWould) {
  struct Strike {
    // Over 40 units without twist 0.0013 gives 32769 points: only one such bolt fits. The
    // others, with twist and branches, draw on what the strikes before left.
    double segLen;
    std::int32_t boltSeed;
    std::int32_t branchSeed;
  };
  struct Case {
    const char* name;
    std::vector<Strike> strikes;
  };
  constexpr double kBig = 0.0013;
  constexpr double kMid = 0.02;
  // A strike is skipped only when a later resetting one that does not fit either is reached
  // through strikes that do not fit; the strikes after those draw on from it.
  const Case cases[] = {
      {"skipped before a resetting strike that does not fit",
       {{kBig, 3, 5}, {kBig, 0, 0}, {kBig, 2, 4}, {0.5, 0, 0}}},
      {"resetting one source is not enough",
       {{kBig, 3, 5}, {kBig, 2, 7}, {kBig, 2, 0}, {kBig, 0, 2}, {0.5, 0, 0}}},
      {"a bolt that fits between those that do not",
       {{kBig, 3, 5}, {kBig, 0, 0}, {0.5, 0, 0}, {kBig, 0, 0}, {kBig, 1, 1}, {kBig, 0, 0}}},
      {"resetting strikes that do not fit, one after another",
       {{kBig, 3, 5}, {kBig, 2, 2}, {kBig, 8, 1}, {kBig, 6, 6}, {0.5, 0, 0}}},
      {"a resetting strike that fits ends the run",
       {{kBig, 3, 5}, {kBig, 0, 0}, {0.5, 4, 9}, {kBig, 0, 0}}},
      // Branched bolts of some ten thousand nodes whose main chains alone fit the room left.
      {"built up to the room before a resetting strike",
       {{kBig, 3, 5},
        {kMid, 0, 0},
        {kMid, 0, 0},
        {kMid, 0, 0},
        {kMid, 0, 0},
        {kMid, 0, 0},
        {kBig, 2, 4},
        {0.5, 0, 0}}},
      {"built up to the room where those before the reset do not fit",
       {{kBig, 3, 5},
        {kMid, 1, 1},
        {kMid, 0, 0},
        {kMid, 0, 0},
        {kMid, 0, 0},
        {kBig, 0, 0},
        {kMid, 0, 0},
        {kBig, 0, 0},
        {0.5, 5, 5},
        {0.5, 0, 0}}},
      {"no resetting strike follows: built whole",
       {{kBig, 3, 5}, {kMid, 0, 0}, {kMid, 0, 0}, {kMid, 0, 0}, {kMid, 0, 0}, {0.5, 0, 0}}},
  };
  constexpr std::int32_t kFrame = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    instance->targets.clear();
    std::vector<tq::Vector3> ends;
    for (std::size_t i = 0; i < c.strikes.size(); ++i) {
      const double angle = double(i);
      ends.push_back({40.0 * std::cos(angle), 0.0, 40.0 * std::sin(angle)});
      tq::TargetEntry& t = addTarget(ends.back());
      t.parameters.SegLen = c.strikes[i].segLen;
      t.parameters.Twist = c.strikes[i].segLen == kBig ? 0.0 : 0.5;
      t.parameters.Branches = c.strikes[i].segLen == kBig ? 0 : 2;
      t.parameters.BoltSeed = c.strikes[i].boltSeed;
      t.parameters.BranchSeed = c.strikes[i].branchSeed;
    }
    // The reference draws from the same sources, built from where they stand now.
    tq::GeneratorContext reference = host.module.generator;
    reference.nodeBlocks = std::make_shared<tq::NodeBlockPool>();
    tq::LwobBuilder expected("expected.lwo");
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    expected.Begin();
    expected.ExpectPoints(1);
    expected.AddPoints(1, origin);
    expected.End();
    for (std::size_t i = 0; i < c.strikes.size(); ++i) {
      tq::BoltParameters p;
      p.SegLen = c.strikes[i].segLen;
      p.Twist = c.strikes[i].segLen == kBig ? 0.0 : 0.5;
      p.Branches = c.strikes[i].segLen == kBig ? 0 : 2;
      p.BoltSeed = c.strikes[i].boltSeed * kFrame;
      p.BranchSeed = c.strikes[i].branchSeed * kFrame;
      p.controlPoints.append({0.0, 0.0, 0.0});
      p.controlPoints.append(ends[i]);
      const tq::BoltPtr bolt = tq::GenerateBolt(reference, p);
      ASSERT_TRUE(bolt);
      if (expected.fits(tq::CountNodes(*bolt))) tq::EmitBolt(nullptr, false, expected, *bolt);
    }
    const LwobObject obj = evaluate(kFrame);
    ASSERT_TRUE(obj.valid) << obj.error;
    EXPECT_GT(obj.pointCount(), 32769u);
    EXPECT_TRUE(lastBytes == expected.objectBytes());
  }
}

}  // namespace
