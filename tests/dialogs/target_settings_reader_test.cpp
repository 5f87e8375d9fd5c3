// Reading target settings files (".tgt") into entries.
#include <gtest/gtest.h>

#include "dialogs/target_settings_file.h"
#include "fixed_text.h"
#include "test_support.h"

namespace {

// Starts from a new entry, so whatever the text does not set shows its default in the result.
tq::TargetEntry Read(const std::string& text) {
  tq::TargetEntry e;
  tq::ReadTargetSettingsText(e, text);
  return e;
}

TEST(ReadTargetSettings, ReadsEveryKeyword) {
  const tq::TargetEntry e = Read(
      "SegLen 0.5\nTwist 0.25\nBranches 4\nBoltSeed 12\nBranchSeed -3\nFlags 1\n"
      "StrikeRadius 0.123457\nStrikeProbability 0.75\nSurface glow.srf\nStrike 1 0\nStrike 250 "
      "15\n");
  EXPECT_EQ(e.parameters.SegLen, 0.5);
  EXPECT_EQ(e.parameters.Twist, 0.25);
  EXPECT_EQ(e.parameters.Branches, 4);
  EXPECT_EQ(e.parameters.BoltSeed, 12);
  EXPECT_EQ(e.parameters.BranchSeed, -3);
  EXPECT_EQ(e.Flags, 1);
  EXPECT_EQ(e.StrikeRadius, 0.123457);
  EXPECT_EQ(e.StrikeProbability, 0.75);
  EXPECT_EQ(tq::FixedText(e.Surface), "glow.srf");
  EXPECT_EQ(e.strikeFrames[1], 0);
  EXPECT_EQ(e.strikeFrames[250], 15);
  // A frame byte without a Strike line keeps its starting value of 0xFF.
  EXPECT_EQ(e.strikeFrames[0], 0xFF);
}

TEST(ReadTargetSettings, UnknownWordsAreSkippedAndBadNumbersEndTheReading) {
  // segLen is not a keyword: it and its value are skipped as words.
  EXPECT_EQ(Read("segLen 5\nBranches 2").parameters.SegLen, 1.0);
  EXPECT_EQ(Read("segLen 5\nBranches 2").parameters.Branches, 2);
  // Reading stops at abc but keeps what came before it: Branches is 2, while Twist stays at its
  // default of 0.3 because its line is not reached.
  const tq::TargetEntry e = Read("Branches 2\nSegLen abc\nTwist 0.9\n");
  EXPECT_EQ(e.parameters.Branches, 2);
  EXPECT_EQ(e.parameters.Twist, 0.3);
}

TEST(ReadTargetSettings, IntegersTakeTheirBaseFromThePrefix) {
  // A leading 0 means octal and 0x hexadecimal, so 010 is 8 and 0x1F is 31. The keywords also show
  // that numeric settings may share a line.
  const tq::TargetEntry e = Read("Branches 010 BoltSeed 0x1F BranchSeed 50");
  EXPECT_EQ(e.parameters.Branches, 8);
  EXPECT_EQ(e.parameters.BoltSeed, 31);
  EXPECT_EQ(e.parameters.BranchSeed, 50);
  // Out of the dialog's range, yet read without complaint: only the dialog refuses it.
  EXPECT_EQ(Read("Branches 50").parameters.Branches, 50);
}

TEST(ReadTargetSettings, LastOccurrenceWinsAndMissingValuesStay) {
  tq::TargetEntry e;
  // These values differ from the defaults, so a reader that reset the entry before reading would
  // be caught.
  e.strikeFrames[4] = 0;
  e.StrikeRadius = 7;
  tq::ReadTargetSettingsText(e, "SegLen 2\nSegLen 3\n");
  EXPECT_EQ(e.parameters.SegLen, 3.0);
  EXPECT_EQ(e.strikeFrames[4], 0);  // no Strike line leaves the frames switched off
  EXPECT_EQ(e.StrikeRadius, 7.0);
}

TEST(ReadTargetSettings, SurfaceTakesTheRestOfItsLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string surface;
    std::uint8_t strike1;
  };
  // An empty path must not run on into the next line: taking "Strike" as the path would also lose
  // the setting of frame byte 1, which is why each case checks both.
  const Case cases[] = {
      {"spaces in the path", "Surface C:/My Surfaces/blue glow.srf\nStrike 1 0\n",
       "C:/My Surfaces/blue glow.srf", 0},
      {"empty path before Strike lines", "Surface \nStrike 1 0\n", "", 0},
      {"empty path at the end", "Surface ", "", 0xFF},
      {"CR LF line ends", "Surface a b.srf\r\nStrike 1 0\r\n", "a b.srf", 0},
      {"trailing blanks", "Surface x.srf  \t\n", "x.srf", 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tq::TargetEntry e;
    // A path is put in first, so that an empty Surface line has to clear it rather than leave it
    // alone.
    tq::SetFixedText(e.Surface, "before.srf");
    tq::ReadTargetSettingsText(e, c.text);
    EXPECT_EQ(tq::FixedText(e.Surface), c.surface);
    EXPECT_EQ(e.strikeFrames[1], c.strike1);
  }
  // The path is cut to its first 127 characters and the rest is dropped.
  const std::string longPath(200, 'p');
  EXPECT_EQ(tq::FixedText(Read("Surface " + longPath).Surface), longPath.substr(0, 127));
}

TEST(ReadTargetSettings, StrikeLinesStayInsideTheFrameSet) {
  // Indexes 251 and -1 lie outside the set and are passed over without ending the reading, as the
  // line for 3 shows. Its value 0x10F is 271, of which the low byte, 15, is kept.
  const tq::TargetEntry e = Read("Strike 251 0\nStrike -1 0\nStrike 3 0x10F\nStrike 5");
  EXPECT_EQ(e.strikeFrames[3], 0x0F);  // the low eight bits
  EXPECT_EQ(e.strikeFrames[5], 0xFF);  // cut short at the end: nothing changes
  // Checks the other bytes as well, so a write that strayed from a refused index to another place
  // in the set would show.
  for (std::size_t i = 0; i < e.strikeFrames.size(); ++i)
    if (i != 3) {
      EXPECT_EQ(e.strikeFrames[i], 0xFF) << i;
    }
}

TEST(ReadTargetSettings, MissingFileChangesNothing) {
  tqtest::ScopedWorkDir dir;
  tq::TargetEntry e;
  // Not the default of 1.0, so the check tells an untouched entry from one that was reset when the
  // file could not be opened.
  e.parameters.SegLen = 4;
  tq::ReadTargetSettings(e, "absent.tgt");
  EXPECT_EQ(e.parameters.SegLen, 4.0);
  // The same entry then reads a real file, which shows that the missing one did not keep it from
  // being used again.
  tqtest::WriteFile("present.tgt", "SegLen 6");
  tq::ReadTargetSettings(e, "present.tgt");
  EXPECT_EQ(e.parameters.SegLen, 6.0);
}

}  // namespace
