// The instance's block in the scene file: what save writes and what load makes of it.
#include <gtest/gtest.h>

#include "bolt_instance.h"
#include "fake_layout_host.h"
#include "fixed_text.h"
#include "scene_block.h"
#include "test_support.h"

namespace {

using tqtest::LoadLines;
using tqtest::SaveLines;

class SceneBlockTest : public ::testing::Test {
 protected:
  tqtest::ScopedWorkDir dir;  // no "default.tgt" unless a test writes one
  tq::BoltInstance instance;

  // Gives the instance a known object name, which the expected Name lines below repeat and which a
  // bare "Name" line must leave in place.
  void SetUp() override { tq::SetFixedText(instance.Name, "tquill.lwo"); }

  // Adds an entry at the end with its built-in values, without going through the loader. The entry
  // is held by a unique_ptr, so the returned reference stays good when later calls make the vector
  // grow.
  tq::TargetEntry& addTarget(LWItemID item) {
    auto e = std::make_unique<tq::TargetEntry>();
    e->item = item;
    tq::TargetEntry& ref = *e;
    instance.targets.push_back(std::move(e));
    return ref;
  }
};

TEST_F(SceneBlockTest, NewInstanceSavesFourLines) {
  EXPECT_EQ(SaveLines(instance),
            (std::vector<std::string>{"Version 1", "StrikeMode 0", "Name tquill.lwo", "End"}));
}

// An entry at its built-in values gives its Target line and nine parameter lines. Surface is
// written even when empty, as the key and a trailing space, while a frame still at 0xFF gets no
// Strike line.
TEST_F(SceneBlockTest, BuiltInTargetSavesNineLinesAndNoStrike) {
  addTarget(0x1A);
  EXPECT_EQ(SaveLines(instance),
            (std::vector<std::string>{"Version 1", "StrikeMode 0", "Name tquill.lwo",
                                      "  Target 0x1A", "    SegLen 1.000000", "    Twist 0.300000",
                                      "    Branches 0", "    BoltSeed 1", "    BranchSeed 1",
                                      "    Flags 0", "    StrikeRadius 0.000000",
                                      "    StrikeProbability 1.000000", "    Surface ", "End"}));
}

TEST_F(SceneBlockTest, FramesThatDifferGiveStrikeLines) {
  tq::TargetEntry& t = addTarget(0xABCDEF);
  t.strikeFrames[3] = 0x0F;
  t.strikeFrames[250] = 0;
  const auto lines = SaveLines(instance);
  // Three opening lines, the Target line, nine parameter lines, two Strike lines and End make 16,
  // which puts the first Strike line at index 13. Frame values are written in decimal, so 0x0F
  // appears as 15.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[3], "  Target 0xABCDEF");
  EXPECT_EQ(lines[13], "    Strike 3 15");
  EXPECT_EQ(lines[14], "    Strike 250 0");
  EXPECT_EQ(lines[15], "End");
}

// The last argument replaces the text mode with mode 0. Save then produces no lines, and load
// leaves StrikeMode alone although the line offers 2.
TEST_F(SceneBlockTest, OtherModesWriteAndReadNothing) {
  EXPECT_TRUE(SaveLines(instance, 0).empty());
  LoadLines(instance, {"StrikeMode 2"}, 0);
  EXPECT_EQ(instance.StrikeMode, 0);
}

TEST_F(SceneBlockTest, SaveThenLoadKeepsTheTargetsInOrder) {
  for (LWItemID id : {1u, 2u, 3u}) {
    tq::TargetEntry& t = addTarget(id);
    // Gives 0.5, 1.0 and 1.5, which six decimals hold exactly, so the loaded values can be
    // compared without a tolerance.
    t.parameters.SegLen = 0.5 * id;
    t.parameters.Branches = int(id);
    t.StrikeRadius = 1.25;
    t.strikeFrames[id] = std::uint8_t(id);
    tq::SetFixedText(t.Surface, "surface " + std::to_string(id) + ".srf");
  }
  instance.StrikeMode = 1;
  tq::BoltInstance loaded;
  // Save writes the targets as 3, 2, 1 and load puts each new one at the front, which gives 1, 2,
  // 3 again. Changing only one of the two would reverse the list with each save and load.
  LoadLines(loaded, SaveLines(instance));
  ASSERT_EQ(loaded.targets.size(), 3u);
  EXPECT_EQ(loaded.StrikeMode, 1);
  for (std::size_t i = 0; i < 3; ++i) {
    const tq::TargetEntry& t = *loaded.targets[i];
    const LWItemID id = LWItemID(i + 1);
    EXPECT_EQ(t.item, id);
    EXPECT_EQ(t.parameters.SegLen, 0.5 * id);
    EXPECT_EQ(t.parameters.Branches, int(id));
    EXPECT_EQ(t.StrikeRadius, 1.25);
    EXPECT_EQ(t.strikeFrames[id], id);
    EXPECT_EQ(tq::FixedText(t.Surface), "surface " + std::to_string(id) + ".srf");
  }
  // The block lists them last to first, so a second save writes the same lines.
  const auto saved = SaveLines(instance);
  EXPECT_EQ(saved[3], "  Target 0x3");
  EXPECT_EQ(SaveLines(loaded), saved);
}

TEST_F(SceneBlockTest, LongSurfacePathAndLargeIdentifiersSurvive) {
  const std::string path = "/some folder/" + std::string(114, 's');  // 127 characters
  ASSERT_EQ(path.size(), 127u);
  // Both identifiers have the top bit set, so they come back intact only if they are written and
  // read as unsigned 32-bit values.
  for (LWItemID id : {0x80000000u, 0xFFFFFFFFu}) {
    tq::TargetEntry& t = addTarget(id);
    tq::SetFixedText(t.Surface, path);
  }
  tq::BoltInstance loaded;
  const std::int32_t capacity = LoadLines(loaded, SaveLines(instance));
  // LoadLines returns the buffer size the loader offered. The longest line is four spaces,
  // "Surface" and a space, 12 characters, then the path of 127 and the terminator, 140 in all.
  EXPECT_GE(capacity, 12 + 127 + 1);
  ASSERT_EQ(loaded.targets.size(), 2u);
  EXPECT_EQ(loaded.targets[0]->item, 0x80000000u);
  EXPECT_EQ(loaded.targets[1]->item, 0xFFFFFFFFu);
  EXPECT_EQ(tq::FixedText(loaded.targets[0]->Surface), path);
}

// Integers follow the C prefixes: 0x1A is 26 and 010 is octal 8, so a leading zero matters. The
// two lines after End must stay without effect, or StrikeMode would be 1 and there would be a
// second target.
TEST_F(SceneBlockTest, LoadReadsPrefixedNumbersAndStopsAtEnd) {
  LoadLines(instance, {"Version 1", "StrikeMode 0x2", "  Target 0x1A", "    Branches 010",
                       "    BoltSeed -7", "End", "StrikeMode 1", "  Target 0x1B"});
  EXPECT_EQ(instance.StrikeMode, 2);
  ASSERT_EQ(instance.targets.size(), 1u);
  EXPECT_EQ(instance.targets[0]->item, 26u);
  EXPECT_EQ(instance.targets[0]->parameters.Branches, 8);
  EXPECT_EQ(instance.targets[0]->parameters.BoltSeed, -7);
}

TEST_F(SceneBlockTest, BlockWithoutEndIsReadToItsEnd) {
  LoadLines(instance, {"Version 1", "Target 5", "SegLen 2.5"});
  ASSERT_EQ(instance.targets.size(), 1u);
  EXPECT_EQ(instance.targets[0]->parameters.SegLen, 2.5);
}

TEST_F(SceneBlockTest, EmptySurfaceLineKeepsWhatDefaultTgtGave) {
  // The defaults file is applied when a Target line makes its entry, and the entry's own lines
  // then go on top. An empty Surface line counts as no value, so a target saved without a surface
  // takes the one named here.
  tqtest::WriteFile("default.tgt", "Surface default glow.srf\nSegLen 3\n");
  LoadLines(instance, {"  Target 0x10", "    Surface ", "End"});
  ASSERT_EQ(instance.targets.size(), 1u);
  EXPECT_EQ(tq::FixedText(instance.targets[0]->Surface), "default glow.srf");
  EXPECT_EQ(instance.targets[0]->parameters.SegLen, 3.0);
}

TEST_F(SceneBlockTest, ValuesThatAreMissingOrNotNumbers) {
  // Good values come first and differ from the built-in ones, such as Branches 4 against 0, so a
  // value left unchanged can be told from one that was reset.
  LoadLines(instance, {"Target 1", "Branches 4", "Branches", "SegLen 2", "SegLen abc",
                       "BoltSeed xyz", "StrikeMode", "Name"});
  const tq::TargetEntry& t = *instance.targets.at(0);
  EXPECT_EQ(t.parameters.Branches, 4);  // nothing after the key: unchanged
  EXPECT_EQ(t.parameters.SegLen, 2.0);  // a real that is not a number: unchanged
  EXPECT_EQ(t.parameters.BoltSeed, 0);  // an integer that is not a number: 0
  EXPECT_EQ(instance.StrikeMode, 0);
  EXPECT_EQ(tq::FixedText(instance.Name), "tquill.lwo");
}

// Frames run from 0 to 250, and a Strike line outside that range or without a value changes
// nothing. A Target line whose number is absent or too large for 32 bits also ends the current
// target, so the SegLen 7 and Branches 6 after such lines are dropped and do not land in target 1.
TEST_F(SceneBlockTest, DamagedLinesAreSkipped) {
  LoadLines(instance, {"SegLen 9",  // no current target yet
                       "Target 1", "Strike 251 0", "Strike -1 0", "Strike 2", "Strike 4 0x1FE",
                       "Target", "SegLen 7",  // a target without a number starts nothing
                       "Target 0x1FFFFFFFF", "Branches 6", "", "   ", "Bogus 1"});
  ASSERT_EQ(instance.targets.size(), 1u);
  const tq::TargetEntry& t = *instance.targets[0];
  EXPECT_EQ(t.parameters.SegLen, 1.0);
  EXPECT_EQ(t.parameters.Branches, 0);
  EXPECT_EQ(t.strikeFrames[2], 0xFF);
  EXPECT_EQ(t.strikeFrames[4], 0xFE);
  for (std::size_t i = 0; i < t.strikeFrames.size(); ++i)
    if (i != 4) {
      EXPECT_EQ(t.strikeFrames[i], 0xFF) << i;
    }
}

TEST_F(SceneBlockTest, StrikeValueTakesTheLowEightBits) {
  // 0x1F0 keeps its low byte, 0xF0. Text that is not a number counts as 0, unlike a missing value,
  // which leaves the frame at 0xFF.
  LoadLines(instance, {"Target 1", "Strike 4 0x1F0", "Strike 5 abc"});
  EXPECT_EQ(instance.targets[0]->strikeFrames[4], 0xF0);
  EXPECT_EQ(instance.targets[0]->strikeFrames[5], 0);
}

TEST_F(SceneBlockTest, NameAndSurfaceTakeTheRestOfTheLineCutToFit) {
  // Name holds 19 characters, so this name loses its ".lwo"; Surface holds 127 of the 140 given.
  LoadLines(instance, {"Name my bolt object name.lwo", "Target 1",
                       "Surface " + std::string(140, 'q') + "  "});
  EXPECT_EQ(tq::FixedText(instance.Name), "my bolt object name");  // 19 characters
  EXPECT_EQ(tq::FixedText(instance.targets[0]->Surface), std::string(127, 'q'));
  // Spaces inside a name or path must survive a save and a load, so these values cannot be split
  // at blanks.
  tq::BoltInstance spaced;
  tq::SetFixedText(spaced.Name, "a b.lwo");
  tq::TargetEntry& t = *(spaced.targets.emplace_back(std::make_unique<tq::TargetEntry>()));
  tq::SetFixedText(t.Surface, "C:/My Surfaces/arc blue.srf");
  tq::BoltInstance loaded;
  LoadLines(loaded, SaveLines(spaced));
  EXPECT_EQ(tq::FixedText(loaded.Name), "a b.lwo");
  EXPECT_EQ(tq::FixedText(loaded.targets.at(0)->Surface), "C:/My Surfaces/arc blue.srf");
}

TEST_F(SceneBlockTest, RealsAreWrittenWithSixDecimalsInTheCLocale) {
  tq::TargetEntry& t = addTarget(1);
  t.parameters.SegLen = 0.1234567;
  t.StrikeRadius = -2.5;
  // Too small for six decimals, so it is written as zero and the saved scene loses it.
  t.StrikeProbability = 1e-9;
  const auto lines = SaveLines(instance);
  EXPECT_EQ(lines[4], "    SegLen 0.123457");
  EXPECT_EQ(lines[10], "    StrikeRadius -2.500000");
  EXPECT_EQ(lines[11], "    StrikeProbability 0.000000");
}

}  // namespace

namespace {

// A damaged block may hold millions of Target lines; past the limit they make no entries,
// and their parameter lines do not reach the last target that was made.
TEST_F(SceneBlockTest, TargetLinesPastTheLimitMakeNoEntries) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < tq::kMaxTargets + 10; ++i)
    lines.push_back("Target " + std::to_string(i + 1));
  lines.push_back("Branches 9");
  LoadLines(instance, lines);
  ASSERT_EQ(instance.targets.size(), tq::kMaxTargets);
  // Each new entry goes to the front, so the front one is the last that was made, with the number
  // kMaxTargets. The ten Target lines after it were refused and left no current target, so
  // Branches 9 has nowhere to go.
  EXPECT_EQ(instance.targets.front()->item, LWItemID(tq::kMaxTargets));
  EXPECT_EQ(instance.targets.front()->parameters.Branches, 0);
}

}  // namespace
