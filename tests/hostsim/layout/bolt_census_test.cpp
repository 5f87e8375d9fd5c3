// The render's bolt count, read straight from a frame file's bytes, agrees with the count made
// from the object read whole, whatever signs, odd values and polygon records the file holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bolt_census.h"
#include "iff_bytes.h"
#include "lwob_file.h"

namespace {

using tqhost::BoltCensus;
using tqhost::LwobChunks;
using tqhost::LwobObject;

// Each float goes out as its bit pattern, so minus zero keeps its sign and a NaN stays a NaN; the
// origin cases below depend on both arriving unchanged.
std::string PointsData(const std::vector<float>& xyz) {
  std::string out;
  for (float f : xyz) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    tqtest::PutU32(out, bits);
  }
  return out;
}

// POLS records: each polygon's point numbers and its surface (negative: detail polygons
// follow, whose count is written after it).
struct Record {
  std::vector<std::uint16_t> points;
  // Surface numbers count from 1, so the default is the one name File() puts in SRFS; -1 is that
  // same surface with a detail count after it.
  std::int16_t surface = 1;
};

std::string PolygonData(const std::vector<Record>& records) {
  std::string out;
  for (const Record& r : records) {
    tqtest::PutU16(out, std::uint16_t(r.points.size()));
    for (std::uint16_t v : r.points) tqtest::PutU16(out, v);
    tqtest::PutU16(out, std::uint16_t(r.surface));
    // A count of zero still takes two bytes. A walker that forgot them would take this 0 for the
    // next record's point count and lose its place.
    if (r.surface < 0) tqtest::PutU16(out, 0);
  }
  return out;
}

// The explicit length 8 keeps the name's closing zero byte, which a plain string literal would
// drop, and makes the chunk's data an even length.
std::string File(const std::vector<float>& xyz, const std::vector<Record>& records) {
  return tqtest::Form("LWOB", tqtest::Chunk("PNTS", PointsData(xyz)) +
                                  tqtest::Chunk("SRFS", std::string("Default\0", 8)) +
                                  tqtest::Chunk("POLS", PolygonData(records)));
}

// A bolt is a distinct point other than point 0 that lies at the origin and starts a polygon. With
// chains {1, 2} and {1, 3} from an origin point 1, both polygons 0 and 1 are origin polygons, yet
// the count is 1.
TEST(BoltCensus, TheFileBytesAndTheObjectReadWholeGiveOneCount) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<float> xyz;
    std::vector<Record> records;
    std::size_t bolts;
    // Left empty, the list is not compared with a worked answer; the two ways of counting must
    // still agree on it.
    std::vector<std::size_t> origins = {};  // when given: the polygons starting at the origin
  };
  const std::vector<Case> cases = {
      {"two chains from the origin",
       {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2},
       {{{1, 2}}, {{3, 4}}},
       2},
      {"a chain from point 0 is no bolt", {0, 0, 0, 1, 1, 1}, {{{0, 1}}}, 0},
      {"minus zero is the origin too", {0, 0, 0, -0.0f, 0, -0.0f, 1, 1, 1}, {{{1, 2}}}, 1},
      {"a NaN coordinate is not", {0, 0, 0, nan, 0, 0, 1, 1, 1}, {{{1, 2}}}, 0},
      {"a point starting two chains counts once",
       {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2},
       {{{1, 2}}, {{1, 3}}},
       1,
       {0, 1}},
      {"chains off the origin are branches",
       {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2},
       {{{1, 2}}, {{2, 3}}},
       1},
      {"detail polygons are walked past",
       {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0},
       {{{1, 2}, -1}, {{3, 2}}},
       2},
      {"no polygons", {0, 0, 0, 0, 0, 0}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = File(c.xyz, c.records);
    std::string error;
    LwobChunks chunks;
    // ASSERT leaves the whole test at the first file that cannot be read, since counts from a
    // failed read would mean nothing.
    ASSERT_TRUE(tqhost::ScanLwob(bytes, chunks, error)) << error;
    LwobObject object;
    ASSERT_TRUE(tqhost::ReadLwob(bytes, object, error)) << error;
    const BoltCensus fromBytes = tqhost::CountBolts(chunks);
    const BoltCensus fromObject = tqhost::CountBolts(object);
    EXPECT_EQ(fromBytes.bolts, c.bolts);
    if (!c.origins.empty()) {
      EXPECT_EQ(fromBytes.originPolygons, c.origins);
    }
    EXPECT_EQ(fromObject.bolts, c.bolts);
    // These totals have no worked value in the table; they are held only to being the same from
    // both sources.
    EXPECT_EQ(fromBytes.points, fromObject.points);
    EXPECT_EQ(fromBytes.polygons, fromObject.polygons);
    EXPECT_EQ(fromBytes.originPolygons, fromObject.originPolygons);
  }
}

TEST(BoltCensus, ADamagedFileIsRefusedByTheScanAsByTheReader) {
  const std::string good = File({0, 0, 0, 0, 0, 0, 1, 1, 1}, {{{1, 2}}});
  // The cut takes the last polygon's surface number, so the sizes written in the headers promise
  // more bytes than remain. In the next file only points 0 and 1 exist, and in the third 5 bytes
  // cannot make a point of 12.
  const std::vector<std::string> damaged = {
      good.substr(0, good.size() - 2),                       // cut off
      File({0, 0, 0, 1, 1, 1}, {{{1, 5}}}),                  // a point beyond the points
      tqtest::Form("LWOB", tqtest::Chunk("PNTS", "12345")),  // not whole points
      tqtest::Form("LWOX", tqtest::Chunk("PNTS", "")),       // another form
  };
  for (const std::string& bytes : damaged) {
    std::string scanError, readError;
    LwobChunks chunks;
    LwobObject object;
    EXPECT_FALSE(tqhost::ScanLwob(bytes, chunks, scanError));
    EXPECT_FALSE(tqhost::ReadLwob(bytes, object, readError));
    // The wording must match too, so a user is told the same reason whichever way the file was
    // read.
    EXPECT_EQ(scanError, readError);
  }
}

}  // namespace
