#include "lwob_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"

namespace tqhost {
namespace {

// std::span has no comparison operator, so the run is copied into a vector that EXPECT_EQ can
// compare.
std::vector<std::uint16_t> Points(const LwobObject& o, std::size_t polygon) {
  const std::span<const std::uint16_t> points = o.polygonPoints(polygon);
  return {points.begin(), points.end()};
}

// Taking ints lets values such as 0xFF stand in the braces without a narrowing error, and pushing
// them one by one keeps zero bytes, at which a plain string literal would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(char(v));
  return s;
}

// A failed write is reported without stopping the test, so the caller still goes on with whatever
// bytes holds.
std::string Written(const LwobObject& object) {
  std::string bytes, error;
  EXPECT_TRUE(WriteLwob(object, bytes, error)) << error;
  return bytes;
}

// The base object for the damage tests: two points and one polygon with surface 1, written as 92
// bytes. Tests that patch its file by offset depend on this exact layout, so a change here moves
// their offsets.
LwobObject Segment() {
  LwobObject o;
  o.points = {0.0f, 0.0f, 0.0f, 1.0f, 2.0f, -0.5f};
  o.addPolygon({0, 1}, 1);
  o.surfaceNames = {"Default"};
  o.surfaceChunks = {MinimalSurfaceChunk("Default")};
  return o;
}

TEST(LwobWrite, OnePointAndNoPolygonIsThirtyTwoBytes) {
  LwobObject o;
  o.points = {1.0f, 2.0f, -0.5f};
  o.surfaceNames = {"Unused"};  // no polygon: no SRFS, POLS or SURF
  o.surfaceChunks = {"Unused"};
  // FORM counts what follows its own 8-byte header: 4 for the type, 8 for the PNTS header and 12
  // for one point make 24, and 32 with the header.
  const std::string expected = "FORM" + Bytes({0, 0, 0, 24}) + "LWOB" + "PNTS" +
                               Bytes({0, 0, 0, 12, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xBF, 0, 0, 0});
  EXPECT_EQ(Written(o), expected);
}

TEST(LwobWrite, SegmentWithDefaultSurfaceByteForByte) {
  // FORM is 4 + PNTS 32 + SRFS 16 + POLS 16 + SURF 16 = 84. The polygon takes 8 bytes: the vertex
  // count 2, vertices 0 and 1, then surface 1. The names are built with an explicit length so that
  // their closing zero is kept.
  const std::string expected = "FORM" + Bytes({0, 0, 0, 84}) + "LWOB" +  //
                               "PNTS" + Bytes({0, 0, 0, 24}) +
                               Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +                 //
                               Bytes({0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xBF, 0, 0, 0}) +     //
                               "SRFS" + Bytes({0, 0, 0, 8}) + std::string("Default\0", 8) +  //
                               "POLS" + Bytes({0, 0, 0, 8, 0, 2, 0, 0, 0, 1, 0, 1}) +        //
                               "SURF" + Bytes({0, 0, 0, 8}) + std::string("Default\0", 8);
  EXPECT_EQ(Written(Segment()), expected);
}

TEST(LwobWrite, NamesArePaddedToEvenAndOddChunksGetAPadByte) {
  LwobObject o;
  o.points = {0, 0, 0};
  o.addPolygon({0}, 2);
  o.surfaceNames = {"ab", "abc"};
  o.surfaceChunks = {"xyz"};  // odd: one 0xFF pad byte, counted in FORM only
  const std::string bytes = Written(o);
  // With its terminator "ab" takes 3 bytes and gets one more zero to reach 4, while "abc" takes 4
  // already, so the chunk data is 8 bytes.
  const std::string srfs = "SRFS" + Bytes({0, 0, 0, 8}) + std::string("ab\0\0abc\0", 8);
  EXPECT_NE(bytes.find(srfs), std::string::npos);
  const std::string tail = "SURF" + Bytes({0, 0, 0, 3}) + "xyz" + Bytes({0xFF});
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  // FORM length: 4 + PNTS 20 + SRFS 16 + POLS 14 (one vertex) + SURF 12 (with pad).
  EXPECT_EQ(bytes.substr(4, 4), Bytes({0, 0, 0, 66}));
  EXPECT_EQ(bytes.size(), 8u + 66u);
}

TEST(LwobWrite, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    void (*damage)(LwobObject&);
  };
  // Each case spoils one thing in the segment object, mostly by the smallest step past its limit:
  // with two points the vertices 0 and 1 exist, so 2 is refused, and with one surface name only
  // surface 1 exists. The partial point leaves seven floats, which is not a multiple of three.
  const Case cases[] = {
      {"vertex beyond the points", [](LwobObject& o) { o.vertices[o.polygons[0].first + 1] = 2; }},
      {"no vertices", [](LwobObject& o) { o.polygons[0].count = 0; }},
      {"run past the point numbers", [](LwobObject& o) { o.polygons[0].count = 3; }},
      {"run starting past the point numbers", [](LwobObject& o) { o.polygons[0].first = 5; }},
      {"surface 0", [](LwobObject& o) { o.polygons[0].surface = 0; }},
      {"surface not in SRFS", [](LwobObject& o) { o.polygons[0].surface = 2; }},
      {"negative surface", [](LwobObject& o) { o.polygons[0].surface = -1; }},
      {"zero byte in a name", [](LwobObject& o) { o.surfaceNames[0] = std::string("a\0b", 3); }},
      {"partial point", [](LwobObject& o) { o.points.push_back(1.0f); }},
  };
  for (const Case& c : cases) {
    LwobObject o = Segment();
    c.damage(o);
    // The marker text shows that a refused write does not touch the output, not even to clear it.
    std::string bytes = "untouched", error;
    EXPECT_FALSE(WriteLwob(o, bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(bytes, "untouched") << c.what;
  }
}

TEST(LwobRead, ReadsBackWhatWasWritten) {
  LwobObject o = Segment();
  // The third point makes vertex 2 valid for the polygon added next.
  o.points.insert(o.points.end(), {3.5f, -7.25f, 1e-3f});
  o.addPolygon({2, 1, 0}, 2);
  o.surfaceNames.push_back("Bolt");
  // The explicit length of 16 keeps the zeros inside: 6 bytes of padded name, the 4-letter id, a
  // 2-byte length of 4, and 4 data bytes.
  o.surfaceChunks.push_back(std::string("Bolt\0\0COLR\0\4\1\2\3\0", 16));
  LwobObject back;
  std::string error;
  ASSERT_TRUE(ReadLwob(Written(o), back, error)) << error;
  EXPECT_EQ(back.points, o.points);
  ASSERT_EQ(back.polygons.size(), 2u);
  EXPECT_EQ(Points(back, 1), (std::vector<std::uint16_t>{2, 1, 0}));
  EXPECT_EQ(back.polygons[1].surface, 2);
  EXPECT_EQ(back.surfaceNames, o.surfaceNames);
  EXPECT_EQ(back.surfaceChunks, o.surfaceChunks);
  EXPECT_EQ(SurfaceChunkName(back.surfaceChunks[1]), "Bolt");
}

TEST(LwobRead, SkipsUnknownChunksAndReadsDetailPolygons) {
  // The first polygon takes 10 bytes: count 2, two vertices, surface -1 and a detail count of 1.
  // Its detail takes 6, which makes 16. The negative surface only signals that details follow, so
  // it reads back as surface 1, and the detail becomes a polygon of its own.
  const std::string body =
      "LWOB" + std::string("CRAP") + Bytes({0, 0, 0, 3, 1, 2, 3, 0xFF}) +  // odd, padded
      "PNTS" + Bytes({0, 0, 0, 24}) + std::string(24, '\0') +              //
      "POLS" + Bytes({0, 0, 0, 16,                                         //
                      0, 2, 0, 0,  0, 1, 0xFF, 0xFF, 0, 1,                 // surface -1, 1 detail
                      0, 1, 0, 1,  0, 3});
  // The body is 4 + 12 + 32 + 24 = 72 bytes, so its length fits in the last length byte; a body
  // over 255 bytes would need the others too.
  std::string file = "FORM" + Bytes({0, 0, 0, int(body.size())}) + body;
  LwobObject o;
  std::string error;
  ASSERT_TRUE(ReadLwob(file, o, error)) << error;
  EXPECT_EQ(o.pointCount(), 2u);
  ASSERT_EQ(o.polygons.size(), 2u);
  EXPECT_EQ(o.polygons[0].surface, 1);
  EXPECT_EQ(Points(o, 0), (std::vector<std::uint16_t>{0, 1}));
  EXPECT_EQ(Points(o, 1), (std::vector<std::uint16_t>{1}));
  EXPECT_EQ(o.polygons[1].surface, 3);
}

TEST(LwobRead, RefusesDamagedFilesAndLeavesTheObjectAlone) {
  const std::string good = Written(Segment());
  // Overwrites bytes in a copy of the good file and keeps its size, so the lengths not patched
  // still match.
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
  // The values sit close to what the segment file holds. FORM says 84, so 85 runs one byte past
  // the end, and 3 cannot even cover the 4-byte type. Twenty bytes of PNTS are not a multiple of
  // 12. Six bytes of POLS hold the count and both vertices but no surface. Offset 70 is the
  // polygon's first vertex, and 2 is one past the last point.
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
    // Starting from a filled object lets the checks below see whether a failed read cleared or
    // partly replaced it.
    LwobObject o = Segment();
    std::string error;
    EXPECT_FALSE(ReadLwob(c.bytes, o, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(o.points, Segment().points) << c.what;
    EXPECT_EQ(o.polygons.size(), 1u) << c.what;
  }
}

// The bytes in a heap block of exactly their size: a std::string keeps a terminator (or its
// short buffer) past the end, where a sanitizer would not see a read one byte too far.
class ExactBytes {
 public:
  // A size of zero is fine here: new char[0] gives a valid pointer to a block with no readable
  // byte, which is what the cut at length 0 needs.
  explicit ExactBytes(std::string_view bytes) : size_(bytes.size()), data_(new char[bytes.size()]) {
    std::memcpy(data_.get(), bytes.data(), size_);
  }
  // The view borrows the block, so the ExactBytes must outlive it. A temporary lasts until the end
  // of its full expression, which is enough for a single ReadLwob call.
  std::string_view view() const { return {data_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> data_;
};

// A file with every kind of chunk the reader looks into: names of odd and even length, a
// detail polygon, an odd SURF chunk with its pad byte, and an unknown chunk.
std::string Varied() {
  LwobObject o = Segment();
  o.points.insert(o.points.end(), {3.5f, -7.25f, 1e-3f});
  o.addPolygon({2, 1, 0}, 2);
  o.surfaceNames.push_back("Bol");
  o.surfaceChunks[0] = "odd";
  o.surfaceChunks.push_back(MinimalSurfaceChunk("Bol"));
  std::string bytes = Written(o);
  // Polygon 1 becomes a detail of polygon 0: surface -1 and a detail count of 1 follow it.
  const std::size_t at = bytes.find("POLS");
  // The cast keeps a length byte of 128 or more from turning negative where char is signed.
  // Reading one byte is enough while the chunk stays under 256.
  const std::size_t length = std::uint8_t(bytes[at + 7]);  // 18: the two polygons
  const std::string detailed = "POLS" + Bytes({0, 0, 0, 20, 0, 2, 0, 0, 0, 1, 0xFF, 0xFF,
                                               0, 1, 0, 3,  0, 2, 0, 1, 0, 0, 0,    2});
  // Replaces the 8-byte header together with the data. The new data is 20 bytes, since the detail
  // count adds 2 to the old 18.
  bytes.replace(at, 8 + length, detailed);
  bytes += "XTRA" + Bytes({0, 0, 0, 1, 7, 0});
  // Taken after both edits, because the splice and the extra chunk each change the size. Without
  // the update FORM would end before the added bytes.
  const std::uint32_t form = std::uint32_t(bytes.size() - 8);
  // Stores the length high byte first, with shifts of 24, 16, 8 and 0.
  for (int k = 0; k < 4; ++k) bytes[std::size_t(4 + k)] = char((form >> (24 - 8 * k)) & 0xFF);
  return bytes;
}

TEST(LwobRead, TheVariedFileReads) {
  LwobObject back;
  std::string error;
  ASSERT_TRUE(ReadLwob(ExactBytes(Varied()).view(), back, error)) << error;
  ASSERT_EQ(back.polygons.size(), 2u);
  EXPECT_EQ(Points(back, 1), (std::vector<std::uint16_t>{2, 1, 0}));
  EXPECT_EQ(back.polygons[1].surface, 2);
  EXPECT_EQ(back.surfaceNames, (std::vector<std::string>{"Default", "Bol"}));
  EXPECT_EQ(back.surfaceChunks.size(), 2u);
}

// FORM still states the full length, so even a file that lost just its last byte has to be
// refused.
TEST(LwobRead, EveryCutOfAFileIsRefusedWithinItsBytes) {
  for (const std::string& good : {Written(Segment()), Varied()}) {
    for (std::size_t n = 0; n < good.size(); ++n) {
      const ExactBytes cut(std::string_view(good).substr(0, n));
      LwobObject back;
      std::string error;
      EXPECT_FALSE(ReadLwob(cut.view(), back, error)) << n;
    }
  }
}

// Writes the true data length but no pad byte, so data of odd length may stand only in the last
// chunk.
std::string Chunk(const char* id, std::string_view data) {
  const std::size_t n = data.size();
  return id + Bytes({int(n >> 24), int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)}) +
         std::string(data);
}

// The length is computed from the chunks given, so a form around a shortened chunk is still
// consistent and the reader gets as far as the chunk's records.
std::string Form(const std::string& chunks) {
  return Chunk("FORM", "LWOB" + chunks);
}

// A chunk that is the last of the file may end without its pad byte, so its data runs to the
// very end of the bytes: cut there at every length (with the lengths made to agree), none
// of its records may be read past the end.
TEST(LwobRead, ALastChunkCutAnywhereIsReadWithinTheFile) {
  const std::string points = Chunk("PNTS", std::string(24, '\1'));
  const std::string names = std::string("Default\0Bol\0", 12);
  const std::string polygons =
      Bytes({0, 2, 0, 0, 0, 1, 0xFF, 0xFF, 0, 1, 0, 3, 0, 1, 0, 0, 0, 1, 0, 2, 0, 1, 0, 1, 0, 1});
  struct Case {
    const char* id;
    std::string before;
    std::string data;
  };
  const Case cases[] = {
      {"POLS", points + Chunk("SRFS", names), polygons},
      {"SRFS", points + Chunk("POLS", polygons), names},
      {"PNTS", Chunk("POLS", polygons), std::string(24, '\1')},
  };
  for (const Case& c : cases) {
    for (std::size_t n = 0; n <= c.data.size(); ++n) {
      const ExactBytes bytes(Form(c.before + Chunk(c.id, std::string_view(c.data).substr(0, n))));
      LwobObject back;
      std::string error;
      if (ReadLwob(bytes.view(), back, error)) {
        for (std::size_t i = 0; i < back.polygons.size(); ++i)
          for (std::uint16_t v : back.polygonPoints(i))
            EXPECT_LT(v, back.pointCount()) << c.id << n;
      }
    }
    // Whole, each file reads.
    LwobObject back;
    std::string error;
    EXPECT_TRUE(ReadLwob(ExactBytes(Form(c.before + Chunk(c.id, c.data))).view(), back, error))
        << c.id << ": " << error;
  }
}

TEST(LwobRead, NoByteChangeMakesItReadOutsideTheFile) {
  for (const std::string& good : {Written(Segment()), Varied()}) {
    for (std::size_t at = 0; at < good.size(); ++at) {
      // Small numbers, both sides of the sign bit and the top of the byte range. In a length,
      // count or index byte these give values that are too small, slightly off or far too large.
      for (int value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFE, 0xFF}) {
        std::string bent = good;
        bent[at] = char(value);
        // Also the same change on a file that lost its last byte, so lengths near the end
        // meet the real end of the data.
        for (std::size_t size : {bent.size(), bent.size() - 1}) {
          const ExactBytes bytes(std::string_view(bent).substr(0, size));
          LwobObject back;
          std::string error;
          if (ReadLwob(bytes.view(), back, error)) {
            for (std::size_t i = 0; i < back.polygons.size(); ++i)
              for (std::uint16_t v : back.polygonPoints(i)) EXPECT_LT(v, back.pointCount());
          }
        }
      }
    }
  }
}

TEST(SurfaceSubChunks, TheDescriptionAfterTheName) {
  using Subs = std::vector<std::pair<std::string, std::string>>;
  auto subs = [](std::string_view chunk) {
    Subs out;
    for (const SurfaceSubChunk& s : SurfaceSubChunks(chunk)) out.emplace_back(s.id, s.data);
    return out;
  };
  const std::string odd("Odd\0COLR\0\x04\x01\x02\x03\0", 14);  // "Odd\0" is even
  EXPECT_EQ(subs(odd), (Subs{{"COLR", std::string("\x01\x02\x03\0", 4)}}));
  // "Bolt\0" takes a pad byte; an odd sub-chunk takes one too.
  const std::string two("Bolt\0\0LUMI\0\x01\x80\0FLAG\0\x02\0\x04", 22);
  EXPECT_EQ(subs(two), (Subs{{"LUMI", "\x80"}, {"FLAG", std::string("\0\x04", 2)}}));
  // One that runs past the chunk ends them; so does a header cut off.
  EXPECT_EQ(subs(std::string("X\0LUMI\0\x02\x01\x02"
                             "COLR\0\x09\x01",
                             17)),
            (Subs{{"LUMI", "\x01\x02"}}));
  EXPECT_EQ(subs(std::string("X\0LUMI", 6)), Subs{});
  EXPECT_EQ(subs(MinimalSurfaceChunk("Default")), Subs{});
  EXPECT_EQ(subs("no terminating zero"), Subs{});
}

}  // namespace
}  // namespace tqhost

TEST(LwobRead, AFileBeyondTheObjectBoundIsRefusedBeforeItIsRead) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("tq-lwob-bound-" + std::to_string(std::random_device{}()));
  ASSERT_TRUE(fs::create_directory(folder));
  const std::string path = (folder / "huge.lwo").string();
  // A good object file made sparse past the bound: its first bytes read like an object.
  tqhost::LwobObject small;
  small.points = {0, 0, 0};
  std::string bytes, error;
  ASSERT_TRUE(tqhost::WriteLwob(small, bytes, error));
  ASSERT_TRUE(tqhost::WriteLwobFile(path, small, error)) << error;
  fs::resize_file(path, tqhost::kMaxObjectFileBytes + 1);
  // Read as the commands read an object file: with the object bound, then parsed.
  std::string read = "untouched", why;
  EXPECT_FALSE(tq::ReadWholeFile(path, read, tqhost::kMaxObjectFileBytes, why));
  EXPECT_EQ(why, "larger than " + std::to_string(tqhost::kMaxObjectFileBytes) + " bytes");
  EXPECT_EQ(read, "untouched");
  fs::resize_file(path, bytes.size());
  ASSERT_TRUE(tq::ReadWholeFile(path, read, tqhost::kMaxObjectFileBytes, why)) << why;
  tqhost::LwobObject object;
  EXPECT_TRUE(tqhost::ReadLwob(read, object, error)) << error;
  EXPECT_EQ(object.points, small.points);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
