/*
 * Checks the text form of target settings in both directions: the formatter, the reader and the
 * functions that do the same through a file. The text is a keyword and a value per setting,
 * followed by Strike lines for the frame bytes that are not 0xFF. The reader changes only what the
 * text mentions, so the tests preset an entry or use its defaults to see what was left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog_test_host.h"
#include "dialogs/target_settings_file.h"
#include "dialogs/target_settings_writer.h"
#include "fixed_text.h"

namespace tqdialogs {
namespace {

TEST(TargetSettingsFile, DefaultsWithASurfaceGiveNineLines) {
  tq::TargetEntry entry;
  tq::SetFixedText(entry.Surface, "metal.srf");
  EXPECT_EQ(Lines(tq::FormatTargetSettings(entry)),
            (std::vector<std::string>{"SegLen 1", "Twist 0.3", "Branches 0", "BoltSeed 1",
                                      "BranchSeed 1", "Flags 0", "StrikeRadius 0",
                                      "StrikeProbability 1", "Surface metal.srf"}));
}

TEST(TargetSettingsFile, StrikeLinesRealsAndNegativeIntegers) {
  tq::TargetEntry entry;
  entry.strikeFrames[1] = 0;
  entry.strikeFrames[250] = 0x7F;
  entry.StrikeRadius = 0.1234567;
  entry.parameters.BoltSeed = -3;
  // The file keeps small reals in exponent form, while the dialog's six decimals would show this
  // one as 0.
  entry.parameters.SegLen = 1e-7;
  entry.Flags = 1;
  const auto lines = Lines(tq::FormatTargetSettings(entry));
  // The nine fixed lines plus one for each of the two changed frame bytes, written as index and
  // decimal value.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "SegLen 1e-07");
  EXPECT_EQ(lines[3], "BoltSeed -3");
  EXPECT_EQ(lines[5], "Flags 1");
  EXPECT_EQ(lines[6], "StrikeRadius 0.123457");
  // The keyword is written even for an empty path, so that reading the file can clear a path set
  // before.
  EXPECT_EQ(lines[8], "Surface ");
  EXPECT_EQ(lines[9], "Strike 1 0");
  EXPECT_EQ(lines[10], "Strike 250 127");
}

TEST(TargetSettingsFile, WrittenFilesReadBack) {
  DialogTestHost host;  // a private folder
  struct Case {
    const char* surface;
    bool withStrikes;
  };
  for (const Case c : {Case{"", true}, Case{"", false}, Case{"my surfaces/a b.srf", true}}) {
    tq::TargetEntry written;
    written.parameters.Branches = 5;
    written.StrikeRadius = 0.1234567;
    written.Flags = 1;
    tq::SetFixedText(written.Surface, c.surface);
    if (c.withStrikes) written.strikeFrames[3] = 0x0F;
    tq::WriteTargetSettings(written, "t.tgt");
    tq::TargetEntry read;
    // Values set before reading show what the file overwrites (the path) and what it leaves (byte
    // 7).
    tq::SetFixedText(read.Surface, "was here");
    read.strikeFrames[7] = 0;
    tq::ReadTargetSettings(read, "t.tgt");
    EXPECT_EQ(tq::FixedText(read.Surface), c.surface);  // an empty path reads back empty
    EXPECT_EQ(read.parameters.Branches, 5);
    EXPECT_DOUBLE_EQ(read.StrikeRadius, 0.123457);
    EXPECT_EQ(read.Flags, 1);
    EXPECT_EQ(read.strikeFrames[3], c.withStrikes ? 0x0F : 0xFF);
    EXPECT_EQ(read.strikeFrames[7], 0);  // no Strike line: left as it was
  }
}

TEST(TargetSettingsFile, ReaderCases) {
  struct Case {
    const char* text;
    double segLen;
    std::int32_t branches;
    std::int32_t boltSeed;
  };
  // The defaults are SegLen 1, Branches 0 and BoltSeed 1. Keywords are case-sensitive, a leading 0
  // means octal (010 is 8) and 0x hexadecimal (0x1F is 31), and blanks separate entries as well as
  // line breaks do.
  const Case cases[] = {
      {"segLen 5\nBranches 2\n", 1.0, 2, 1},  // misspelt keyword and its value skipped
      {"Branches 2\nSegLen abc\nBoltSeed 7\n", 1.0, 2, 1},  // a non-number ends the reading
      {"Branches 010\nBoltSeed 0x1F\n", 1.0, 8, 31},
      {"SegLen 2.5 Branches 3", 2.5, 3, 1},
      {"Branches 1\nBranches 4\n", 1.0, 4, 1},  // the last occurrence wins
  };
  for (const Case& c : cases) {
    tq::TargetEntry entry;
    tq::ReadTargetSettingsText(entry, c.text);
    EXPECT_DOUBLE_EQ(entry.parameters.SegLen, c.segLen) << c.text;
    EXPECT_EQ(entry.parameters.Branches, c.branches) << c.text;
    EXPECT_EQ(entry.parameters.BoltSeed, c.boltSeed) << c.text;
  }
}

TEST(TargetSettingsFile, StrikeIndicesOutsideTheSetAreSkipped) {
  tq::TargetEntry entry;
  // Valid indices run from 0 to 250. The skipped lines must not end the reading, or the last one
  // would be missed.
  tq::ReadTargetSettingsText(entry, "Strike 251 0\nStrike -1 0\nStrike 250 3\n");
  EXPECT_EQ(entry.strikeFrames[250], 3);
  for (int i = 0; i < 250; ++i) EXPECT_EQ(entry.strikeFrames[std::size_t(i)], 0xFF);
}

TEST(TargetSettingsFile, AnUnwritableFileIsLeftAlone) {
  DialogTestHost host;
  WriteText("keep.tgt", "Branches 9\n");
  // A folder of that name cannot be opened as a file, and a missing parent folder is not created;
  // both writes must return without throwing.
  std::filesystem::create_directory("folder.tgt");
  tq::TargetEntry entry;
  tq::WriteTargetSettings(entry, "folder.tgt");
  tq::WriteTargetSettings(entry, "no/such/folder/x.tgt");
  EXPECT_EQ(ReadText("keep.tgt"), "Branches 9\n");
}

}  // namespace
}  // namespace tqdialogs
