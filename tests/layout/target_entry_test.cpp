// Target entries: built-in values, "default.tgt", strike-frame sets and copies.
#include <gtest/gtest.h>

#include "fixed_text.h"
#include "target_entry.h"
#include "test_support.h"

namespace {

TEST(TargetEntry, NewEntryHasTheBuiltInValuesWithoutDefaultTgt) {
  // Moves to an empty folder first: a "default.tgt" in the folder the tests were started from
  // would change the values checked here.
  tqtest::ScopedWorkDir dir;
  const tq::TargetPtr e = tq::NewTargetEntry(0x2A);
  EXPECT_EQ(e->item, 0x2Au);
  EXPECT_EQ(e->parameters.SegLen, 1.0);
  EXPECT_EQ(e->parameters.Twist, 0.3);
  EXPECT_EQ(e->parameters.Branches, 0);
  EXPECT_EQ(e->parameters.SegmentLimit, 0);
  EXPECT_EQ(e->parameters.MakeCurve, 0);
  EXPECT_EQ(e->parameters.BoltSeed, 1);
  EXPECT_EQ(e->parameters.BranchSeed, 1);
  EXPECT_EQ(e->parameters.controlPoints.count(), 0);
  EXPECT_EQ(e->Flags, 0);
  EXPECT_EQ(e->StrikeRadius, 0.0);
  EXPECT_EQ(e->StrikeProbability, 1.0);
  EXPECT_EQ(tq::FixedText(e->Surface), "");
  // The result is the target's item for a strike frame and LW_NULL_ITEM otherwise, not a plain yes
  // or no. A new entry strikes on each frame of the set.
  for (int f = 0; f < tq::kStrikeFrameCount; ++f) ASSERT_EQ(tq::IsStrikeFrame(*e, f), 0x2Au) << f;
}

TEST(TargetEntry, NewEntryReadsDefaultTgtOfTheCurrentFolder) {
  tqtest::ScopedWorkDir dir;
  tqtest::WriteFile("default.tgt",
                    "SegLen 0.25\nBranches 3\nSurface my surfaces/glow.srf\nStrike 2 0\n");
  const tq::TargetPtr e = tq::NewTargetEntry(7);
  EXPECT_EQ(e->parameters.SegLen, 0.25);
  EXPECT_EQ(e->parameters.Branches, 3);
  // Twist is not in the file, so it keeps its built-in value; the file only replaces what it
  // names.
  EXPECT_EQ(e->parameters.Twist, 0.3);
  EXPECT_EQ(tq::FixedText(e->Surface), "my surfaces/glow.srf");
  EXPECT_EQ(e->strikeFrames[2], 0);
  EXPECT_EQ(e->item, 7u);
}

TEST(TargetEntry, StrikeFrameBitsAndFramesOutsideTheSet) {
  tq::TargetEntry e;
  e.item = 9;
  // Frame f is bit f % 8 of byte f / 8, so clearing byte 1 switches off frames 8 to 15 and leaves
  // 7 and 16 alone.
  e.strikeFrames[1] = 0;  // frames 8 to 15
  EXPECT_EQ(tq::IsStrikeFrame(e, 7), 9u);
  EXPECT_EQ(tq::IsStrikeFrame(e, 16), 9u);
  for (int f = 8; f <= 15; ++f) EXPECT_EQ(tq::IsStrikeFrame(e, f), LW_NULL_ITEM) << f;
  // The lowest bit is the earliest frame. 0x0F keeps bits 0 to 3, so 27 still strikes, while 28,
  // bit 4, does not.
  e.strikeFrames[3] = 0x0F;  // frames 24 to 27 of 24 to 31
  EXPECT_EQ(tq::IsStrikeFrame(e, 27), 9u);
  EXPECT_EQ(tq::IsStrikeFrame(e, 28), LW_NULL_ITEM);
  // The last frame of the set: 250 * 8 + 7 is 2007, and 2008 would need a byte 251 that is not
  // there.
  EXPECT_EQ(tq::IsStrikeFrame(e, 2007), 9u);
  // Negative frames need their own test, because integer division rounds towards zero: -1 / 8 is 0
  // and would pass for byte 0.
  for (int f : {-1, -8, 2008, 2015, 100000, INT32_MIN, INT32_MAX})
    EXPECT_EQ(tq::IsStrikeFrame(e, f), LW_NULL_ITEM) << f;
}

TEST(TargetEntry, CopyTargetDataIsADeepCopyOfEverything) {
  tq::TargetEntry a;
  a.item = 5;
  a.parameters.SegLen = 2.5;
  a.parameters.label = "label";
  a.parameters.controlPoints.append({1, 2, 3});
  a.Flags = 1;
  a.StrikeRadius = 4;
  a.StrikeProbability = 0.5;
  a.row = 3;
  a.strikeFrames[10] = 0x55;
  tq::SetFixedText(a.Surface, "s.srf");
  tq::TargetEntry b;
  tq::CopyTargetData(a, b);
  // Changed after the copy. If the two entries shared their control points, b would now show 9
  // where 1 is expected.
  a.parameters.controlPoints.at(0) = {9, 9, 9};
  EXPECT_EQ(b.item, 5u);
  EXPECT_EQ(b.parameters.SegLen, 2.5);
  EXPECT_EQ(b.parameters.label, "label");
  ASSERT_EQ(b.parameters.controlPoints.count(), 1);
  EXPECT_EQ(b.parameters.controlPoints.get(0).x, 1.0);
  EXPECT_EQ(b.Flags, 1);
  EXPECT_EQ(b.StrikeRadius, 4.0);
  EXPECT_EQ(b.StrikeProbability, 0.5);
  EXPECT_EQ(b.row, 3);
  EXPECT_EQ(b.strikeFrames[10], 0x55);
  EXPECT_EQ(tq::FixedText(b.Surface), "s.srf");
  // Copying an entry onto itself must not clear it before reading from it.
  tq::CopyTargetData(b, b);  // onto itself: unchanged
  EXPECT_EQ(b.item, 5u);
}

TEST(FixedText, CutsToFitAndZeroFills) {
  char field[8];
  // Filled with letters beforehand, so that the zero at index 7, well past the end of "abc",
  // proves the rest of the field was cleared.
  std::memset(field, 'x', sizeof field);
  tq::SetFixedText(field, "abc");
  EXPECT_EQ(tq::FixedText(field), "abc");
  EXPECT_EQ(field[7], '\0');
  // Eight bytes hold seven characters and the terminator, so the text is cut after "6".
  tq::SetFixedText(field, "0123456789");
  EXPECT_EQ(tq::FixedText(field), "0123456");
  EXPECT_EQ(field[7], '\0');
}

}  // namespace
