/*
 * Checks the text form of a bolt's parameters, written and read both as strings and as files on
 * disk. The form is a token, a version, a point count, the points, then seven fields in fixed
 * order, separated by white space. Many reads start from a record with non-default values, so a
 * field that was not read shows its old value. A foreign token fails and leaves the record alone;
 * after a good token the read succeeds, replaces the points and keeps the fields it reached before
 * the first unreadable value.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bolt_file.h"
#include "param_name.h"
#include "temp_folder.h"
#include "text_scanner.h"

namespace tq {
namespace {

const std::string kToken = "Thunderquill_Object_File";

// A record whose every field differs from the defaults, to see what a read leaves alone.
BoltParameters Before() {
  BoltParameters r;
  r.controlPoints.append({9, 9, 9});
  r.controlPoints.append({8, 8, 8});
  r.SegLen = 4.5;
  r.Twist = 0.75;
  r.Branches = 11;
  r.SegmentLimit = 1;
  r.MakeCurve = 1;
  r.BoltSeed = 21;
  r.BranchSeed = 22;
  return r;
}

// The seven scalar fields in the order the file holds them, so a case can list its expected values
// as they stand in the text.
struct Fields {
  double SegLen, Twist;
  int Branches, SegmentLimit, MakeCurve, BoltSeed, BranchSeed;
};

void ExpectFields(const BoltParameters& r, const Fields& f) {
  EXPECT_EQ(r.SegLen, f.SegLen);
  EXPECT_EQ(r.Twist, f.Twist);
  EXPECT_EQ(r.Branches, f.Branches);
  EXPECT_EQ(r.SegmentLimit, f.SegmentLimit);
  EXPECT_EQ(r.MakeCurve, f.MakeCurve);
  EXPECT_EQ(r.BoltSeed, f.BoltSeed);
  EXPECT_EQ(r.BranchSeed, f.BranchSeed);
}

// Must repeat the values set in Before(); the tests for refused and broken-off reads compare
// against it.
const Fields kBeforeFields{4.5, 0.75, 11, 1, 1, 21, 22};

// Points (i, 0, 1), one per line.
std::string Points(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) text += std::to_string(i) + " 0 1\n";
  return text;
}

void ExpectPoint(const BoltParameters& r, int i, const Vector3& p) {
  ASSERT_LT(i, r.controlPoints.count());
  EXPECT_EQ(r.controlPoints.get(i).x, p.x) << i;
  EXPECT_EQ(r.controlPoints.get(i).y, p.y) << i;
  EXPECT_EQ(r.controlPoints.get(i).z, p.z) << i;
}

// ---------------------------------------------------------------------------------------
// Writing

TEST(BoltFileWrite, DefaultsAreTenLines) {
  // Token, version 1, point count 0, then the seven fields with SegLen 1 and Twist 0.3 as the
  // non-zero defaults: 3 + 7 = 10 lines.
  EXPECT_EQ(WriteBoltFile(BoltParameters{}),
            "Thunderquill_Object_File\n1\n0\n1\n0.3\n0\n0\n0\n0\n0\n");
}

TEST(BoltFileWrite, OneLinePerValueAndOnePerPoint) {
  BoltParameters r;
  r.controlPoints.append({0, 0, 0});
  r.controlPoints.append({1.5, -2, 1e-7});
  r.SegLen = 1.23456789;
  r.Twist = 0.00001;
  r.Branches = -7;
  r.SegmentLimit = 1;
  r.MakeCurve = 2;
  r.BoltSeed = 2147483647;
  r.BranchSeed = -2147483647 - 1;
  EXPECT_EQ(WriteBoltFile(r), kToken +
                                  "\n1\n2\n0 0 0\n1.5 -2 1e-07\n1.23457\n1e-05\n-7\n1\n2\n"
                                  "2147483647\n-2147483648\n");
}

struct FormatCase {
  double value;
  const char* text;
};

class GeneralFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(GeneralFormat, MatchesPrintfG) {
  EXPECT_EQ(FormatGeneral6(GetParam().value), GetParam().text);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", GetParam().value);
  EXPECT_EQ(FormatGeneral6(GetParam().value), buf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralFormat,
    testing::Values(FormatCase{1.0, "1"}, FormatCase{0.3, "0.3"}, FormatCase{1.23456789, "1.23457"},
                    FormatCase{0.00001, "1e-05"}, FormatCase{0.0001, "0.0001"},
                    FormatCase{0.000123456789, "0.000123457"}, FormatCase{123456, "123456"},
                    FormatCase{1234567, "1.23457e+06"}, FormatCase{999999.5, "1e+06"},
                    FormatCase{-2.5, "-2.5"}, FormatCase{0.0, "0"}, FormatCase{-0.0, "-0"},
                    FormatCase{100, "100"}, FormatCase{1e-300, "1e-300"},
                    FormatCase{1.5e300, "1.5e+300"}),
    [](const testing::TestParamInfo<FormatCase>& test) {
      return tqtest::ParamName(test.param.text);
    });

TEST(BoltFileWrite, RealsComeBackRoundedToSixDigits) {
  BoltParameters r;
  r.SegLen = 1.23456789;
  r.Twist = 0.00001;
  BoltParameters back;
  ASSERT_TRUE(ReadBoltFile(WriteBoltFile(r), back));
  EXPECT_EQ(back.SegLen, 1.23457);
  EXPECT_EQ(back.Twist, 0.00001);
}

TEST(BoltFileWrite, ReadingThenWritingReproducesTheFile) {
  const std::string text = kToken +
                           "\n1\n3\n0 0 0\n1 2 3\n-4.5 6.25 1e-06\n1.23456789\n0.3\n5\n0\n1\n"
                           "17\n-3\n";
  BoltParameters r;
  ASSERT_TRUE(ReadBoltFile(text, r));
  EXPECT_EQ(r.controlPoints.count(), 3);
  EXPECT_EQ(r.Branches, 5);
  EXPECT_EQ(WriteBoltFile(r), kToken +
                                  "\n1\n3\n0 0 0\n1 2 3\n-4.5 6.25 1e-06\n1.23457\n0.3\n5\n0\n1\n"
                                  "17\n-3\n");
}

TEST(BoltFileWrite, PointsWithoutStorageAreWrittenAsZero) {
  BoltParameters r;
  // Setting point 257 makes the count 258. The points on the untouched page have no storage, yet
  // the writer must still give each its line or the count would not match the points that follow.
  r.controlPoints.at(257) = {1, 2, 3};  // page 0 never touched
  const std::string text = WriteBoltFile(r);
  BoltParameters back;
  ASSERT_TRUE(ReadBoltFile(text, back));
  ASSERT_EQ(back.controlPoints.count(), 258);
  ExpectPoint(back, 0, {0, 0, 0});
  ExpectPoint(back, 257, {1, 2, 3});
}

// Finds a locale whose decimal separator is not '.', or none.
const char* CommaLocale() {
  // When a name is not installed, setlocale gives null and leaves the locale as it was. The first
  // that succeeds stays in force for the caller, who must restore the old one.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name)) return name;
  }
  return nullptr;
}

TEST(BoltFileWrite, ProcessLocaleDoesNotChangeTheForm) {
  // Kept as a string because a later setlocale call may overwrite the buffer it returned.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* name = CommaLocale();
  if (!name) GTEST_SKIP() << "no locale with a decimal comma is installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%g", 0.5);
  BoltParameters r;
  r.controlPoints.append({0.5, -1.25, 3});
  const std::string text = WriteBoltFile(r);
  BoltParameters back;
  const bool read = ReadBoltFile(kToken + " 1 1 2.5 0.125 3 0.75 0.5 1 0 0 0 0", back);
  // Restored before the checks: a failed ASSERT leaves the test at once and would pass the comma
  // locale on to later tests. The write and the read above had to run under it.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_STREQ(probe, "0,5") << name;  // the locale really uses a comma
  EXPECT_EQ(text, kToken + "\n1\n1\n0.5 -1.25 3\n1\n0.3\n0\n0\n0\n0\n0\n");
  ASSERT_TRUE(read);
  ExpectPoint(back, 0, {2.5, 0.125, 3});
  EXPECT_EQ(back.SegLen, 0.75);
  EXPECT_EQ(back.Twist, 0.5);
}

// ---------------------------------------------------------------------------------------
// Reading

TEST(BoltFileRead, LinePerValueForm) {
  BoltParameters r = Before();
  ASSERT_TRUE(ReadBoltFile(kToken + "\n1\n2\n1 2 3\n-4 5.5 -6e2\n2.5\n0.4\n3\n1\n1\n7\n8\n", r));
  ASSERT_EQ(r.controlPoints.count(), 2);
  ExpectPoint(r, 0, {1, 2, 3});
  ExpectPoint(r, 1, {-4, 5.5, -600});
  ExpectFields(r, {2.5, 0.4, 3, 1, 1, 7, 8});
}

TEST(BoltFileRead, AnyWhiteSpaceSeparatesTokens) {
  const std::string lines = kToken + "\n1\n2\n1 2 3\n4 5 6\n2.5\n0.4\n3\n1\n0\n7\n8\n";
  const std::string oneLine = kToken + " 1 2 1 2 3 4 5 6 2.5 0.4 3 1 0 7 8";
  const std::string mixed = "  " + kToken + "\r\n1\r\n\t2 1\t2 3\r\n\n4 5 6 2.5\v0.4\f3 1 0 7 8";
  BoltParameters expected = Before();
  ASSERT_TRUE(ReadBoltFile(lines, expected));
  for (const std::string& text : {oneLine, mixed}) {
    BoltParameters r = Before();
    ASSERT_TRUE(ReadBoltFile(text, r));
    EXPECT_EQ(WriteBoltFile(r), WriteBoltFile(expected));
  }
}

TEST(BoltFileRead, TheVersionIsIgnored) {
  BoltParameters one = Before();
  BoltParameters seven = Before();
  BoltParameters hex = Before();
  ASSERT_TRUE(ReadBoltFile(kToken + " 1 1 1 2 3 2 0.5 4 0 0 5 6", one));
  ASSERT_TRUE(ReadBoltFile(kToken + " 7 1 1 2 3 2 0.5 4 0 0 5 6", seven));
  // The version may be a negative hexadecimal integer such as -0x7f, yet it still takes up its
  // place, so the next token is the count.
  ASSERT_TRUE(ReadBoltFile(kToken + " -0x7f 1 1 2 3 2 0.5 4 0 0 5 6", hex));
  EXPECT_EQ(WriteBoltFile(one), WriteBoltFile(seven));
  EXPECT_EQ(WriteBoltFile(one), WriteBoltFile(hex));
}

struct IntegerCase {
  const char* token;
  int value;
};

class IntegerTokens : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTokens, ReadWithBasePrefixes) {
  BoltParameters r;
  // The token stands in the place of Branches, after version 1, count 0, SegLen 1 and Twist 0.3. A
  // leading 0 means octal and 0x hexadecimal, so 010 gives 8 and 0x10 gives 16.
  ASSERT_TRUE(ReadBoltFile(kToken + " 1 0 1 0.3 " + GetParam().token + " 0 0 0 0", r));
  EXPECT_EQ(r.Branches, GetParam().value) << GetParam().token;
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerTokens,
                         testing::Values(IntegerCase{"010", 8}, IntegerCase{"0x10", 16},
                                         IntegerCase{"0X1f", 31}, IntegerCase{"-010", -8},
                                         IntegerCase{"-0x10", -16}, IntegerCase{"+12", 12},
                                         IntegerCase{"0", 0}, IntegerCase{"10", 10},
                                         IntegerCase{"2147483647", 2147483647},
                                         IntegerCase{"-2147483648", -2147483647 - 1},
                                         // Beyond 32 bits the value saturates.
                                         IntegerCase{"99999999999", 2147483647}),
                         [](const testing::TestParamInfo<IntegerCase>& test) {
                           return tqtest::ParamName(test.param.token);
                         });

TEST(BoltFileRead, TheCountTakesBasePrefixesToo) {
  BoltParameters r;
  ASSERT_TRUE(ReadBoltFile(kToken + " 1 0x2 " + Points(0, 2) + "1 0.3 3 0 0 0 0", r));
  EXPECT_EQ(r.controlPoints.count(), 2);
  EXPECT_EQ(r.Branches, 3);
  // Read as decimal 10, the count would swallow six of the seven fields as two more points;
  // Branches = 4 shows that reading resumed at the right value.
  ASSERT_TRUE(ReadBoltFile(kToken + " 1 010 " + Points(0, 8) + "1 0.3 4 0 0 0 0", r));
  EXPECT_EQ(r.controlPoints.count(), 8);
  EXPECT_EQ(r.Branches, 4);
}

class ForeignHeader : public testing::TestWithParam<const char*> {};

// The token must match whole and in case: a longer, shorter or differently cased one is refused.
// That is settled before the points are emptied, so both old points remain. With an empty header
// the version 1 is taken as the first token.
TEST_P(ForeignHeader, IsRefusedAndChangesNothing) {
  BoltParameters r = Before();
  EXPECT_FALSE(ReadBoltFile(std::string(GetParam()) + " 1 1 5 5 5 1 0.3 0 0 0 0 0", r));
  EXPECT_EQ(r.controlPoints.count(), 2);
  ExpectPoint(r, 0, {9, 9, 9});
  ExpectFields(r, kBeforeFields);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignHeader,
                         testing::Values("thunderquill_object_file", "THUNDERQUILL_OBJECT_FILE",
                                         "Thunderquill_object_File", "Thunderquill_Object_File2",
                                         "Thunderquill_Object_File;", "Thunderquill_Object_Fil",
                                         "xThunderquill_Object_File", "1", ""),
                         [](const testing::TestParamInfo<const char*>& test) {
                           return tqtest::ParamName(test.param);
                         });

TEST(BoltFileRead, AnEmptyTextIsForeign) {
  BoltParameters r = Before();
  EXPECT_FALSE(ReadBoltFile("", r));
  EXPECT_FALSE(ReadBoltFile(" \n\t", r));
  EXPECT_EQ(r.controlPoints.count(), 2);
}

TEST(BoltFileRead, OnlyTheTokenEmptiesThePointsAndKeepsTheFields) {
  BoltParameters r = Before();
  EXPECT_TRUE(ReadBoltFile(kToken, r));
  // A matching token is enough for success; the old points go, and the fields keep their values
  // because none was reached.
  EXPECT_EQ(r.controlPoints.count(), 0);
  ExpectFields(r, kBeforeFields);
  r = Before();
  EXPECT_TRUE(ReadBoltFile(kToken + "\n1\n", r));
  EXPECT_EQ(r.controlPoints.count(), 0);
  ExpectFields(r, kBeforeFields);
}

TEST(BoltFileRead, ANegativeCountReadsNoPoints) {
  BoltParameters r = Before();
  ASSERT_TRUE(ReadBoltFile(kToken + " 1 -2 2.5 0.4 3 0 1 7 8", r));
  // -2 counts as no points, so the 2.5 right after it is SegLen.
  EXPECT_EQ(r.controlPoints.count(), 0);
  ExpectFields(r, {2.5, 0.4, 3, 0, 1, 7, 8});
}

struct StopCase {
  const char* name;
  std::string body;  // after the token
  std::vector<Vector3> points;
  Fields fields;
};

class ReadingStops : public testing::TestWithParam<StopCase> {};

TEST_P(ReadingStops, AtTheFirstValueThatCannotBeRead) {
  const StopCase& c = GetParam();
  BoltParameters r = Before();
  // Breaking off early still counts as a read: the result is true and what was read before the
  // stop is kept, except that a point lacking a coordinate is dropped.
  EXPECT_TRUE(ReadBoltFile(kToken + c.body, r));
  ASSERT_EQ(r.controlPoints.count(), int(c.points.size()));
  for (std::size_t i = 0; i < c.points.size(); ++i) ExpectPoint(r, int(i), c.points[i]);
  ExpectFields(r, c.fields);
}

// In PartialPoint the second point has only 4 and 5, so one point remains. In
// RealWhereAnIntegerIsExpected the 7 of 7.5 goes to Branches and the rest, .5, cannot start the
// next integer, so SegmentLimit and the fields after it keep their old values; BoltSeed stays 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingStops,
    testing::Values(
        StopCase{"NoCount", " 1", {}, kBeforeFields},
        StopCase{"CountNotANumber", " 1 many 1 2 3", {}, kBeforeFields},
        StopCase{"PartialPoint", " 1 2 1 2 3 4 5", {{1, 2, 3}}, kBeforeFields},
        StopCase{"PointNotANumber", " 1 2 1 2 3 4 y 6 1 1 1 1 1 1 1", {{1, 2, 3}}, kBeforeFields},
        StopCase{"NoFields", " 1 1 1 2 3", {{1, 2, 3}}, kBeforeFields},
        StopCase{"SegLenOnly", " 1 1 1 2 3 0.5", {{1, 2, 3}}, {0.5, 0.75, 11, 1, 1, 21, 22}},
        StopCase{"WordAmongFields",
                 " 1 1 1 2 3 0.5 0.2 7 x 1 1 1",
                 {{1, 2, 3}},
                 {0.5, 0.2, 7, 1, 1, 21, 22}},
        StopCase{"RealWhereAnIntegerIsExpected",
                 " 1 0 0.5 0.2 7.5 1 1 1",
                 {},
                 {0.5, 0.2, 7, 1, 1, 21, 22}},
        StopCase{"AllButTheLast", " 1 0 0.5 0.2 7 0 0 3", {}, {0.5, 0.2, 7, 0, 0, 3, 22}},
        // Tokens after the last field are not looked at.
        StopCase{"TrailingData", " 1 0 0.5 0.2 7 0 0 3 4 junk", {}, {0.5, 0.2, 7, 0, 0, 3, 4}}),
    [](const testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

TEST(BoltFileRead, ACountPastTheCapacityKeepsTheFirstPointsAndReadsTheFields) {
  for (int claimed : {65536, 70000}) {
    BoltParameters r = Before();
    ASSERT_TRUE(ReadBoltFile(kToken + "\n1\n" + std::to_string(claimed) + "\n" +
                                 Points(0, claimed) + "2.5\n0.4\n5\n0\n1\n7\n8\n",
                             r));
    // Points past the capacity of 65535 are read and dropped, 1 of 65536 and 4465 of 70000; were
    // they left in the text, they would be taken for the fields.
    ASSERT_EQ(r.controlPoints.count(), PointList::kCapacity) << claimed;
    ExpectPoint(r, 65534, {65534, 0, 1});
    ExpectFields(r, {2.5, 0.4, 5, 0, 1, 7, 8});
  }
}

TEST(BoltFileRead, AHugeClaimedCountReadsWhatIsThere) {
  // The fields are taken as further points until a point is left incomplete.
  BoltParameters r = Before();
  ASSERT_TRUE(ReadBoltFile(kToken + " 1 4294967295 1 2 3 4 5 6 1 0.3 0 0 0 0 0", r));
  // Thirteen values follow the count: four whole points and one value over. The third point is
  // thus made of 1, 0.3 and 0 from the fields, and the lone last 0 ends the read before SegLen.
  ASSERT_EQ(r.controlPoints.count(), 4);
  ExpectPoint(r, 2, {1, 0.3, 0});
  ExpectPoint(r, 3, {0, 0, 0});
  ExpectFields(r, kBeforeFields);
}

TEST(BoltFileRead, RealForms) {
  BoltParameters r;
  ASSERT_TRUE(ReadBoltFile(kToken + " 1 1 .5 5. -2.5E+1 1e-5 +3 0 0 0 0 0 0", r));
  ExpectPoint(r, 0, {0.5, 5, -25});
  EXPECT_EQ(r.SegLen, 1e-5);
  EXPECT_EQ(r.Twist, 3.0);
}

// ---------------------------------------------------------------------------------------
// Files on disk

class BoltFileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = tqtest::MakeTempFolder("tq_bolt_file_");
    // SetUp and TearDown run around each test, so no file carries over. If no folder could be
    // made, the test body does not run.
    ASSERT_FALSE(folder.empty());
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const char* name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(BoltFileOnDisk, WriteThenReadGivesTheSameRecord) {
  BoltParameters r = Before();
  ASSERT_TRUE(WriteBoltFileAt(path("bolt.tqo"), r));
  std::ifstream in(path("bolt.tqo"));  // text mode: the platform's line ends read as \n
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The file holds just what WriteBoltFile gives, apart from line ends. Comparing written texts
  // compares all points and fields at once, to six digits.
  EXPECT_EQ(bytes.str(), WriteBoltFile(r));
  BoltParameters back;
  ASSERT_TRUE(ReadBoltFileAt(path("bolt.tqo"), back));
  EXPECT_EQ(WriteBoltFile(back), WriteBoltFile(r));
}

TEST_F(BoltFileOnDisk, AMissingOrForeignFileLeavesTheRecord) {
  BoltParameters r = Before();
  EXPECT_FALSE(ReadBoltFileAt(path("absent.tqo"), r));
  {
    // The inner block closes the stream, so the text is written out before the file is read.
    std::ofstream out(path("other.txt"));
    out << "Something else\n1\n0\n";
  }
  EXPECT_FALSE(ReadBoltFileAt(path("other.txt"), r));
  EXPECT_FALSE(ReadBoltFileAt(folder_.string(), r));  // a folder
  EXPECT_EQ(WriteBoltFile(r), WriteBoltFile(Before()));
}

TEST_F(BoltFileOnDisk, AFolderThatCannotBeWrittenReportsFailure) {
  // The missing folder is not created on the way; the write fails.
  EXPECT_FALSE(WriteBoltFileAt(path("no_such_folder/bolt.tqo"), Before()));
}

}  // namespace
}  // namespace tq
