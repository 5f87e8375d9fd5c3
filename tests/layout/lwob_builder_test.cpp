// Byte-exact checks of the object files the Layout module writes each frame.
#include <gtest/gtest.h>

#include <vector>

#include "iff_writer.h"
#include "lwob_builder.h"
#include "test_support.h"

namespace {

using tqtest::Chunk;
using tqtest::F32;
using tqtest::Form;
using tqtest::U16;
using tqtest::U32;

// Puts one point into the object ahead of the test's own segments, so that point numbers counted
// from a segment's start differ from those counted from the start of the file.
void AddOrigin(tq::LwobBuilder& b) {
  const float p[3] = {0.0f, 0.0f, 0.0f};
  b.Begin();
  b.ExpectPoints(1);
  b.AddPoints(1, p);
  b.End();
}

// One two-point segment on surface 1 of the named surface, with the given bytes.
void AddSegment(tq::LwobBuilder& b, const char* surface, const std::string& bytes) {
  // Neither point is the origin pair repeated: the second has three different coordinates, so
  // swapped axes would show in the bytes.
  const float p[6] = {0, 0, 0, 1, 2, 3};
  b.Begin();
  b.ExpectPoints(2);
  b.AddPoints(2, p);
  bool isNew = false;
  const std::int32_t s = b.SurfaceIndex(surface, isNew);
  // Data is handed over only while the surface is reported as new, so a second segment on the same
  // name reuses its number without giving the bytes again.
  if (isNew)
    b.AddSurfaceData(surface, std::int32_t(bytes.size()),
                     reinterpret_cast<const unsigned char*>(bytes.data()));
  // Vertex numbers count from the segment's own first point. The builder adds the number of points
  // that were there before Begin, so after AddOrigin the pair 0, 1 is written as 1, 2.
  const std::uint16_t v[2] = {0, 1};
  b.AddPolygon(2, s, 0, v);
  b.End();
}

TEST(LwobBuilder, OnePointNoPolygonsIsThe32ByteFile) {
  tq::LwobBuilder b("unused.lwo");
  AddOrigin(b);
  // The FORM length leaves out its own 8-byte header: 4 for "LWOB", 8 for the PNTS header and 12
  // for one point make 24, and the whole file is 32 bytes.
  const std::string expected =
      "FORM" + U32(24) + "LWOB" + "PNTS" + U32(12) + F32(0) + F32(0) + F32(0);
  EXPECT_EQ(b.objectBytes(), expected);
  EXPECT_EQ(b.objectBytes().size(), 32u);
}

TEST(LwobBuilder, SurfacesWithoutPolygonsWriteOnlyPoints) {
  tq::LwobBuilder b("unused.lwo");
  AddOrigin(b);
  // The surface has data but no polygon uses it, so none of SRFS, POLS and SURF may appear and the
  // size stays that of the lone point.
  b.AddSurfaceData("Default", 3, reinterpret_cast<const unsigned char*>("abc"));
  EXPECT_EQ(b.objectBytes().size(), 32u);
}

TEST(LwobBuilder, SrfsNamesArePaddedToEvenLengths) {
  struct Case {
    const char* name;
    std::string srfs;
  };
  // The explicit lengths are needed because a string built from a plain literal would stop at the
  // first zero byte and lose the padding under test.
  const Case cases[] = {
      {"Default", std::string("Default\0", 8)},  // 7 characters and the terminator: 8
      {"Ab", std::string("Ab\0\0", 4)},          // 2 characters, terminator, one more zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tq::LwobBuilder b("unused.lwo");
    AddOrigin(b);
    AddSegment(b, c.name, "");
    const std::string pnts =
        F32(0) + F32(0) + F32(0) + F32(0) + F32(0) + F32(0) + F32(1) + F32(2) + F32(3);
    // Index base 1: the segment's points 0 and 1 are points 1 and 2 of the object.
    const std::string pols = U16(2) + U16(1) + U16(2) + U16(1);
    // The surface was given zero bytes of data, which still yields a SURF chunk: a header with
    // length 0 and nothing after it.
    const std::string expected = Form("LWOB", Chunk("PNTS", pnts) + Chunk("SRFS", c.srfs) +
                                                  Chunk("POLS", pols) + Chunk("SURF", ""));
    EXPECT_EQ(b.objectBytes(), expected);
    EXPECT_EQ(pols.size(), 8u);  // a two-vertex polygon takes 8 bytes
  }
}

TEST(LwobBuilder, OddSurfChunkGetsAPadByteCountedInFormOnly) {
  tq::LwobBuilder b("unused.lwo");
  AddOrigin(b);
  AddSegment(b, "S", "xyz");  // 3 bytes of surface data
  const std::string bytes = b.objectBytes();
  // The SURF chunk is last: "SURF", length 3, the data, then the pad byte.
  ASSERT_GE(bytes.size(), 12u);
  // Twelve bytes are 4 for the id, 4 for the length, 3 of data and 1 pad. The length stays 3, so a
  // reader has to skip the pad by itself.
  EXPECT_EQ(bytes.substr(bytes.size() - 12), "SURF" + U32(3) + "xyz" + char(0xFF));
  // The FORM length is everything after the first 8 bytes, the pad included, unlike the length of
  // the chunk that was padded.
  EXPECT_EQ(bytes.substr(4, 4), U32(std::uint32_t(bytes.size() - 8)));
  const tqtest::LwobObject obj = tqtest::ParseLwob(bytes);
  ASSERT_TRUE(obj.valid) << obj.error;
  EXPECT_EQ(obj.surfChunks, std::vector<std::string>{"xyz"});
}

TEST(LwobBuilder, OddSurfFollowedByAnotherKeepsTheLayout) {
  tq::LwobBuilder b("unused.lwo");
  AddOrigin(b);
  // One byte of data puts a pad between two SURF chunks. Without it the second header would start
  // on an odd offset and a reader would take its first letter for the pad.
  AddSegment(b, "One", "q");
  AddSegment(b, "Two", "rs");
  const std::string expectedTail = Chunk("SURF", "q") + Chunk("SURF", "rs");
  const std::string bytes = b.objectBytes();
  EXPECT_EQ(bytes.substr(bytes.size() - expectedTail.size()), expectedTail);
  const tqtest::LwobObject obj = tqtest::ParseLwob(bytes);
  ASSERT_TRUE(obj.valid) << obj.error;
  EXPECT_EQ(obj.surfaceNames, (std::vector<std::string>{"One", "Two"}));
  ASSERT_EQ(obj.polygons.size(), 2u);
  EXPECT_EQ(obj.polygons[0].vertices, (std::vector<std::uint16_t>{1, 2}));
  // The second segment starts after the origin and the two points of the first one, so its base is
  // 3 and its vertices 0, 1 become 3, 4.
  EXPECT_EQ(obj.polygons[1].vertices, (std::vector<std::uint16_t>{3, 4}));
  EXPECT_EQ(obj.polygons[1].surface, 2);
}

TEST(LwobBuilder, SurfaceIndexReportsNewUntilDataArrives) {
  tq::LwobBuilder b("unused.lwo");
  bool isNew = false;
  // The number is given out on the first request, starting at 1. Asking again before the data
  // arrives returns the same number and still reports new, so a caller that gave up halfway can
  // try again.
  EXPECT_EQ(b.SurfaceIndex("Metal", isNew), 1);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(b.SurfaceIndex("Metal", isNew), 1);
  EXPECT_TRUE(isNew);
  // Zero bytes from a null pointer count as data having arrived: the next request no longer
  // reports the surface as new.
  b.AddSurfaceData("Metal", 0, nullptr);
  EXPECT_EQ(b.SurfaceIndex("Metal", isNew), 1);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(b.SurfaceIndex("metal", isNew), 2);  // case counts
  EXPECT_TRUE(isNew);
}

TEST(LwobBuilder, PolygonsAndPointsInIssueOrder) {
  tq::LwobBuilder b("unused.lwo");
  AddOrigin(b);
  const float p[9] = {1, 0, 0, 2, 0, 0, 3, 0, 0};
  b.Begin();
  // The points go in without ExpectPoints and must still all be written, so the output does not
  // depend on that call.
  b.AddPoints(3, p);
  const std::uint16_t a[2] = {0, 1};
  const std::uint16_t c[2] = {1, 2};
  b.AddPolygon(2, 1, 0, a);
  // Both polygons share vertex 1. The builder writes the numbers as given, shifted by the base,
  // and keeps the point once.
  b.AddPolygon(2, 1, 1, c);  // flags do not change what is written
  b.End();
  const tqtest::LwobObject obj = tqtest::ParseLwob(b.objectBytes());
  ASSERT_TRUE(obj.valid) << obj.error;
  // There is no SURF chunk here because no surface data was added, while SRFS is still written
  // although it has no names.
  EXPECT_EQ(obj.chunkOrder, (std::vector<std::string>{"PNTS", "SRFS", "POLS"}));
  EXPECT_EQ(obj.pointCount(), 4u);
  ASSERT_EQ(obj.polygons.size(), 2u);
  EXPECT_EQ(obj.polygons[0].vertices, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(obj.polygons[1].vertices, (std::vector<std::uint16_t>{2, 3}));
  // No surface was ever given: SRFS is empty and the surface number stays 1.
  EXPECT_TRUE(obj.surfaceNames.empty());
  EXPECT_EQ(obj.polygons[0].surface, 1);
}

// Large files, up to the last point number, with a surface of odd and of 64 KiB+ length: the
// same bytes in memory and on disk.
TEST(LwobBuilder, LargeFilesAreTheSameBytesInMemoryAndOnDisk) {
  struct Case {
    int points;
    std::size_t surfaceBytes;
  };
  // At 12 bytes a point, 5461 points take 65532 bytes and 5462 take 65544, one on each side of
  // 65536. The surface lengths 1, 70001 and 3 need a pad byte, and 0 gives an empty chunk.
  const Case cases[] = {{5461, 1}, {5462, 0}, {20000, 70001}, {65535, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    tqtest::ScopedWorkDir dir;
    tq::LwobBuilder b("big.lwo");
    std::string pnts;
    std::string pols;
    // All points belong to one segment that starts an empty object, so the base is 0 and the
    // expected polygons below use the vertex numbers unchanged.
    b.Begin();
    for (int i = 0; i < c.points; ++i) {
      const float p[3] = {float(i), -0.5f * float(i), 1.0f / float(i + 1)};
      b.AddPoints(1, p);
      pnts += F32(p[0]) + F32(p[1]) + F32(p[2]);
    }
    const std::string data(c.surfaceBytes, 's');
    bool isNew = false;
    const std::int32_t surface = b.SurfaceIndex("Glow", isNew);
    b.AddSurfaceData("Glow", std::int32_t(data.size()),
                     reinterpret_cast<const unsigned char*>(data.data()));
    // Each polygon joins a point to the next, giving one polygon fewer than points. The condition
    // is written with i + 1 so that v[1] stays below the point count.
    for (int i = 0; i + 1 < c.points; ++i) {
      const std::uint16_t v[2] = {std::uint16_t(i), std::uint16_t(i + 1)};
      b.AddPolygon(2, surface, 0, v);
      pols += U16(2) + U16(v[0]) + U16(v[1]) + U16(std::uint16_t(surface));
    }
    b.End();
    const std::string expected =
        Form("LWOB", Chunk("PNTS", pnts) + Chunk("SRFS", std::string("Glow\0\0", 6)) +
                         Chunk("POLS", pols) + Chunk("SURF", data));
    // Compared as a bool on purpose of output size: EXPECT_EQ would print both strings on failure,
    // about 1.3 MB each in the largest case.
    EXPECT_TRUE(b.objectBytes() == expected);
    EXPECT_TRUE(b.Finish());
    EXPECT_TRUE(tqtest::ReadFile("big.lwo") == expected);
  }
}

TEST(LwobBuilder, FitsCountsSixteenBitPointNumbers) {
  tq::LwobBuilder b("unused.lwo");
  AddOrigin(b);
  // One point is already in. Another 65535 make 65536 points, numbered 0 to 65535, which just
  // fills sixteen bits; one more would need number 65536. A negative count is refused as well.
  EXPECT_TRUE(b.fits(65535));
  EXPECT_FALSE(b.fits(65536));
  EXPECT_FALSE(b.fits(-1));
}

TEST(LwobBuilder, FinishReplacesTheFileAndAFailedWriteLeavesNothingBehind) {
  tqtest::ScopedWorkDir dir;
  // The older file has other contents, so a write that appended or was skipped would not match the
  // expected bytes.
  tqtest::WriteFile("bolt.lwo", "old contents");
  tq::LwobBuilder b("bolt.lwo");
  AddOrigin(b);
  const std::string expected = b.objectBytes();
  EXPECT_TRUE(b.Finish());
  EXPECT_EQ(tqtest::ReadFile("bolt.lwo"), expected);

  tq::LwobBuilder missingFolder("no/such/folder/bolt.lwo");
  AddOrigin(missingFolder);
  EXPECT_FALSE(missingFolder.Finish());
  // A failed Finish must not have created the missing folders on its way, so even the first part
  // of the path is checked.
  EXPECT_FALSE(tqtest::FileExists("no"));
}

// The runs the emitter hands over write what the single calls they stand for write, on any
// index base, across the 16-bit wrap of point numbers too.
TEST(LwobBuilder, RunsWriteWhatTheirSingleCallsWrite) {
  struct Case {
    const char* name;
    int before;  // points of the bolts before: the index base
    std::int32_t first;
    std::int32_t pointCount;
  };
  const Case cases[] = {
      {"one point, no segment", 1, 0, 1},       {"no points", 1, 0, 0},
      {"a chain from the start", 0, 0, 4},      {"a branch after its chain", 1, 4, 3},
      {"numbers wrap past 65535", 65530, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tq::LwobBuilder runs("unused.lwo");
    tq::LwobBuilder singles("unused.lwo");
    const std::size_t points = std::size_t(c.first + c.pointCount);
    std::vector<float> xyz(3 * points);
    for (std::size_t i = 0; i < xyz.size(); ++i) xyz[i] = 0.25f * float(i) - 3.0f;
    for (tq::LwobBuilder* b : {&runs, &singles}) {
      b->Begin();
      for (int i = 0; i < c.before; ++i) b->AddPoints(1, xyz.data());
      b->End();
      b->Begin();
    }
    runs.AddPointsEach(std::int32_t(points), xyz.data());
    runs.AddChainSegments(c.first, c.pointCount, 3);
    for (std::size_t i = 0; i < points; ++i) singles.AddPoints(1, xyz.data() + 3 * i);
    for (std::int32_t i = 0; i + 1 < c.pointCount; ++i) {
      const std::uint16_t v[2] = {std::uint16_t(c.first + i), std::uint16_t(c.first + i + 1)};
      singles.AddPolygon(2, 3, 0, v);
    }
    EXPECT_EQ(runs.pointCount(), singles.pointCount());
    EXPECT_TRUE(runs.objectBytes() == singles.objectBytes());
  }
}

// Room kept from one frame's builder for the next: never its contents, and never more than
// a bound, so one huge frame does not hold its memory for good.
TEST(LwobBuilder, KeptRoomCarriesNoContentsAndIsBounded) {
  tqtest::ScopedWorkDir dir;
  tq::LwobBuffers buffers;
  const auto frame = [&](tq::LwobBuilder& b, int segments, const std::string& surface) {
    AddOrigin(b);
    for (int i = 0; i < segments; ++i) AddSegment(b, "Glow", surface);
  };
  {
    tq::LwobBuilder big("big.lwo", &buffers);
    frame(big, 5000, std::string(70001, 's'));
    EXPECT_TRUE(big.Finish());
  }  // finished, then destroyed: the room is handed back once, not lost the second time
  EXPECT_GE(buffers.points.capacity(), 3u * 10001u);
  EXPECT_GE(buffers.polygons.capacity(), 4u * 5000u);
  EXPECT_GE(buffers.file.capacity(), 70001u);
  EXPECT_TRUE(buffers.points.empty() && buffers.polygons.empty() && buffers.file.empty());

  struct Case {
    const char* name;
    int segments;
    std::size_t surfaceBytes;
  };
  const Case cases[] = {{"origin only", 0, 0}, {"small", 2, 3}, {"smaller than the last", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tq::LwobBuilder fresh("fresh.lwo");
    frame(fresh, c.segments, std::string(c.surfaceBytes, 'q'));
    tq::LwobBuilder reused("reused.lwo", &buffers);
    frame(reused, c.segments, std::string(c.surfaceBytes, 'q'));
    EXPECT_EQ(reused.objectBytes(), fresh.objectBytes());
    EXPECT_TRUE(reused.Finish());
    EXPECT_EQ(tqtest::ReadFile("reused.lwo"), fresh.objectBytes());
  }
  {
    // Not finished: destroying the builder hands the room back all the same.
    tq::LwobBuilder dropped("dropped.lwo", &buffers);
    frame(dropped, 3, "");
  }
  EXPECT_GE(buffers.points.capacity(), 3u * 10001u);

  // A file of more than 4 MiB (its surface description) is not kept; the rest is.
  tq::LwobBuilder huge("huge.lwo", &buffers);
  frame(huge, 1, std::string(5u << 20, 'h'));
  EXPECT_TRUE(huge.Finish());
  EXPECT_EQ(buffers.file.capacity(), std::string().capacity());
  EXPECT_GE(buffers.points.capacity(), 3u * 10001u);
}

TEST(IffWriter, NestedChunksCountTheirChildrenWithPadding) {
  tq::IffWriter w;
  w.OpenForm("TEST");
  w.BeginChunk("OUTR");
  w.BeginChunk("INNR");
  w.WriteBytes("abc", 3);
  w.EndChunk();
  w.EndChunk();
  w.CloseForm();
  const std::string inner = "INNR" + U32(3) + "abc" + char(0xFF);
  // INNR takes 8 bytes of header, 3 of data and 1 pad, which makes the 12 that OUTR counts. FORM
  // then counts 4 for its type, 8 for the OUTR header and those 12. OUTR is even and gets no pad
  // of its own.
  EXPECT_EQ(w.bytes(), "FORM" + U32(4 + 8 + 12) + "TEST" + "OUTR" + U32(12) + inner);
}

TEST(IffWriter, WritesNothingBeforeOpenForm) {
  tq::IffWriter w;
  // The whole sequence of calls is made without OpenForm. Each must be ignored, closing included,
  // rather than leave a chunk with no form around it.
  w.BeginChunk("PNTS");
  w.WriteBytes("ab", 2);
  w.EndChunk();
  w.CloseForm();
  EXPECT_TRUE(w.bytes().empty());
}

}  // namespace
