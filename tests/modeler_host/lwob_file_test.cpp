/*
 * Checks the LWOB writer and reader against byte strings built by hand and against each other. The
 * writing tests compare finished files or chunks byte for byte, so lengths, byte order and padding
 * are pinned independently of the reader. The reading tests mostly take a small two-point file
 * from the writer, then damage or shorten it. In the refusal tests a failure must give a message
 * and leave the caller's result as it was. The last two tests sweep over the cuts and over
 * single-byte changes.
 */
#include "lwob_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tqhost {
namespace {

// Takes ints because a value such as 0xFF in braces would be a narrowing error for a signed char;
// the cast keeps the low byte.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(char(v));
  return s;
}

// EXPECT is used here because gtest's ASSERT macros need a function returning void. After a failed
// write the caller still gets a string, and its own comparison runs too.
std::string Written(const LwobObject& object) {
  std::string bytes, error;
  EXPECT_TRUE(WriteLwob(object, bytes, error)) << error;
  return bytes;
}

// The smallest object that yields all four chunks: two points (six floats) and one polygon joining
// them. Vertices count from 0 but surfaces from 1, so surface 1 is surfaceNames[0].
LwobObject Segment() {
  LwobObject o;
  o.points = {0.0f, 0.0f, 0.0f, 1.0f, 2.0f, -0.5f};
  o.polygons.push_back({{0, 1}, 1});
  o.surfaceNames = {"Default"};
  o.surfaceChunks = {MinimalSurfaceChunk("Default")};
  return o;
}

// The FORM length leaves out its own 8-byte header: 4 for the type, 8 for the PNTS header and 12
// for three floats give 24, and 24 + 8 = 32. Floats are big-endian, so 1.0f is 3F 80 00 00.
TEST(LwobWrite, OnePointAndNoPolygonIsThirtyTwoBytes) {
  LwobObject o;
  o.points = {1.0f, 2.0f, -0.5f};
  o.surfaceNames = {"Unused"};  // no polygon: no SRFS, POLS or SURF
  o.surfaceChunks = {"Unused"};
  const std::string expected = "FORM" + Bytes({0, 0, 0, 24}) + "LWOB" + "PNTS" +
                               Bytes({0, 0, 0, 12, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xBF, 0, 0, 0});
  EXPECT_EQ(Written(o), expected);
}

// The lengths add up as 4 + PNTS 32 + SRFS 16 + POLS 16 + SURF 16 = 84. The POLS data are 16-bit
// numbers: 2 vertices, points 0 and 1, surface 1. The strings with zeros are given a length of 8,
// since the plain constructor would stop at the zero.
TEST(LwobWrite, SegmentWithDefaultSurfaceByteForByte) {
  const std::string expected = "FORM" + Bytes({0, 0, 0, 84}) + "LWOB" +  //
                               "PNTS" + Bytes({0, 0, 0, 24}) +
                               Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +                 //
                               Bytes({0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xBF, 0, 0, 0}) +     //
                               "SRFS" + Bytes({0, 0, 0, 8}) + std::string("Default\0", 8) +  //
                               "POLS" + Bytes({0, 0, 0, 8, 0, 2, 0, 0, 0, 1, 0, 1}) +        //
                               "SURF" + Bytes({0, 0, 0, 8}) + std::string("Default\0", 8);
  EXPECT_EQ(Written(Segment()), expected);
}

// A name takes its zero byte and then, if the total is odd, another: "ab" fills 2 + 1 + 1 = 4
// bytes, while "abc" fills 3 + 1 = 4 and needs no more.
TEST(LwobWrite, NamesArePaddedToEvenAndOddChunksGetAPadByte) {
  LwobObject o;
  o.points = {0, 0, 0};
  o.polygons.push_back({{0}, 2});
  o.surfaceNames = {"ab", "abc"};
  o.surfaceChunks = {"xyz"};  // odd: one 0xFF pad byte, counted in FORM only
  const std::string bytes = Written(o);
  const std::string srfs = "SRFS" + Bytes({0, 0, 0, 8}) + std::string("ab\0\0abc\0", 8);
  EXPECT_NE(bytes.find(srfs), std::string::npos);
  const std::string tail = "SURF" + Bytes({0, 0, 0, 3}) + "xyz" + Bytes({0xFF});
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  // FORM length: 4 + PNTS 20 + SRFS 16 + POLS 14 (one vertex) + SURF 12 (with pad).
  EXPECT_EQ(bytes.substr(4, 4), Bytes({0, 0, 0, 66}));
  EXPECT_EQ(bytes.size(), 8u + 66u);
}

// Each case breaks one rule of an object that is otherwise writable. The edges are close: with two
// points, vertex 2 is the first one out of range, and with one name, so is surface 2. A seventh
// float leaves a point with one coordinate.
TEST(LwobWrite, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    void (*damage)(LwobObject&);
  };
  const Case cases[] = {
      {"vertex beyond the points", [](LwobObject& o) { o.polygons[0].vertices[1] = 2; }},
      {"no vertices", [](LwobObject& o) { o.polygons[0].vertices.clear(); }},
      {"surface 0", [](LwobObject& o) { o.polygons[0].surface = 0; }},
      {"surface not in SRFS", [](LwobObject& o) { o.polygons[0].surface = 2; }},
      {"negative surface", [](LwobObject& o) { o.polygons[0].surface = -1; }},
      {"zero byte in a name", [](LwobObject& o) { o.surfaceNames[0] = std::string("a\0b", 3); }},
      {"partial point", [](LwobObject& o) { o.points.push_back(1.0f); }},
  };
  for (const Case& c : cases) {
    LwobObject o = Segment();
    c.damage(o);
    // A marker in the output shows that a refused write neither clears it nor leaves half a file
    // in it.
    std::string bytes = "untouched", error;
    EXPECT_FALSE(WriteLwob(o, bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(bytes, "untouched") << c.what;
  }
}

// The third point makes vertex 2 valid and the second name makes surface 2 valid. Floats can be
// compared exactly, because their bits are stored rather than a decimal text.
TEST(LwobRead, ReadsBackWhatWasWritten) {
  LwobObject o = Segment();
  o.points.insert(o.points.end(), {3.5f, -7.25f, 1e-3f});
  o.polygons.push_back({{2, 1, 0}, 2});
  o.surfaceNames.push_back("Bolt");
  // The length of 16 keeps the zeros inside the chunk: 6 for the padded name, 4 for COLR, 2 for
  // its size and 4 for its data. The name read from it must stop at the first zero.
  o.surfaceChunks.push_back(std::string("Bolt\0\0COLR\0\4\1\2\3\0", 16));
  LwobObject back;
  std::string error;
  ASSERT_TRUE(ReadLwob(Written(o), back, error)) << error;
  EXPECT_EQ(back.points, o.points);
  ASSERT_EQ(back.polygons.size(), 2u);
  EXPECT_EQ(back.polygons[1].vertices, (std::vector<std::uint16_t>{2, 1, 0}));
  EXPECT_EQ(back.polygons[1].surface, 2);
  EXPECT_EQ(back.surfaceNames, o.surfaceNames);
  EXPECT_EQ(back.surfaceChunks, o.surfaceChunks);
  EXPECT_EQ(SurfaceChunkName(back.surfaceChunks[1]), "Bolt");
}

// A negative surface means that a count of detail polygons follows. Here -1 is stored as surface
// 1, the count 1 is consumed, and the detail polygon lands in the same flat list with surface 3.
// There is no SRFS chunk, so the reader must accept surface numbers without names.
TEST(LwobRead, SkipsUnknownChunksAndReadsDetailPolygons) {
  const std::string body =
      "LWOB" + std::string("CRAP") + Bytes({0, 0, 0, 3, 1, 2, 3, 0xFF}) +  // odd, padded
      "PNTS" + Bytes({0, 0, 0, 24}) + std::string(24, '\0') +              //
      "POLS" + Bytes({0, 0, 0, 16,                                         //
                      0, 2, 0, 0,  0, 1, 0xFF, 0xFF, 0, 1,                 // surface -1, 1 detail
                      0, 1, 0, 1,  0, 3});
  // The body is 72 bytes, so its length fits the last of the four length bytes.
  std::string file = "FORM" + Bytes({0, 0, 0, int(body.size())}) + body;
  LwobObject o;
  std::string error;
  ASSERT_TRUE(ReadLwob(file, o, error)) << error;
  EXPECT_EQ(o.pointCount(), 2u);
  ASSERT_EQ(o.polygons.size(), 2u);
  EXPECT_EQ(o.polygons[0].surface, 1);
  EXPECT_EQ(o.polygons[0].vertices, (std::vector<std::uint16_t>{0, 1}));
  EXPECT_EQ(o.polygons[1].vertices, (std::vector<std::uint16_t>{1}));
  EXPECT_EQ(o.polygons[1].surface, 3);
}

TEST(LwobRead, RefusesDamagedFilesAndLeavesTheObjectAlone) {
  const std::string good = Written(Segment());
  // Overwrites bytes in a copy, so the file keeps its 92 bytes and good stays intact for the next
  // case.
  auto with = [&](std::size_t at, std::initializer_list<int> bytes) {
    std::string s = good;
    for (int b : bytes) s[at++] = char(b);
    return s;
  };
  // Offsets in the segment file: PNTS header at 12, SRFS at 44, POLS at 60, SURF at 76.
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The numbers sit just past a limit: FORM length 85 where 84 bytes follow, 20 bytes of points
  // where a point takes 12, and 6 bytes of POLS where the polygon needs 8, which loses its
  // surface.
  const Case cases[] = {
      {"empty", ""},
      {"not IFF", "RIFF" + good.substr(4)},
      {"another form type", with(8, {'L', 'W', 'O', '2'})},
      {"FORM longer than the file", with(4, {0, 0, 0, 85})},
      {"FORM length below the type", with(4, {0, 0, 0, 3})},
      {"chunk past the form", with(16, {0, 0, 1, 0})},
      {"points not whole", with(16, {0, 0, 0, 20})},
      {"vertex beyond the points", with(70, {0, 2})},
      {"polygon cut off", with(64, {0, 0, 0, 6})},
      {"name without terminator", with(52, {'D', 'e', 'f', 'a', 'u', 'l', 't', 'X'})},
      {"second PNTS", with(76, {'P', 'N', 'T', 'S'})},
  };
  for (const Case& c : cases) {
    // Starts filled, so a reader that cleared the object or appended to it before failing would be
    // noticed.
    LwobObject o = Segment();
    std::string error;
    EXPECT_FALSE(ReadLwob(c.bytes, o, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(o.points, Segment().points) << c.what;
    EXPECT_EQ(o.polygons.size(), 1u) << c.what;
  }
}

TEST(LwobRead, EveryCutOfAFileIsRefusedWithinItsBytes) {
  LwobObject o = Segment();
  // With 3 bytes of surface data the file ends in a pad byte. The longest cut therefore lacks
  // nothing but that pad, and must still be refused because the FORM length counts it.
  o.surfaceChunks[0] = "odd";
  const std::string good = Written(o);
  for (std::size_t n = 0; n < good.size(); ++n) {
    // A copy of exactly n bytes, so a sanitizer sees any read beyond them.
    const std::string cut = good.substr(0, n);
    LwobObject back;
    std::string error;
    EXPECT_FALSE(ReadLwob(cut, back, error)) << n;
  }
}

// Either answer from the reader passes, as a changed coordinate can still make a readable file.
// What must hold is that an accepted file has no vertex at or beyond its point count, since users
// of the object index the points with it.
TEST(LwobRead, NoByteChangeMakesItReadOutsideTheFile) {
  const std::string good = Written(Segment());
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::string bent = good;
      bent[at] = char(value);
      LwobObject back;
      std::string error;
      if (ReadLwob(bent, back, error)) {
        for (const LwobPolygon& p : back.polygons)
          for (std::uint16_t v : p.vertices) EXPECT_LT(v, back.pointCount());
      }
    }
  }
}

}  // namespace
}  // namespace tqhost
