/*
 * Converts between an LwobObject in memory and the bytes of an IFF FORM file. Writing checks the
 * polygons first, then appends chunks to a body whose length is known only at the end, so the FORM
 * header is made last. Reading takes two passes: ScanLwob finds the chunks as views into the input
 * and has CheckPolygonData bound every POLS record, then StorePolygons decodes the same records
 * with no tests of its own. A change to the record layout therefore has to reach both walks, the
 * writer and LwobChunks::polygon. The result is assigned after the last check, so a failure
 * changes only the error text.
 */
#include "lwob_file.h"

#include <bit>
#include <cstring>
#include <limits>

#include "file_io.h"

namespace tqhost {
namespace {

// The largest length a 32-bit chunk or FORM length field can hold, 4294967295.
constexpr std::size_t kMaxChunk = std::numeric_limits<std::uint32_t>::max();

void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(char(v >> 8));
  out.push_back(char(v & 0xFF));
}

// Takes the top byte first, so 0x00000102 goes out as 00 00 01 02 whatever the machine's own byte
// order.
void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

// Writes the bit pattern, not a converted number, so each value survives exactly: 1.0f is
// 0x3F800000 and goes out as 3F 80 00 00.
void PutFloat(std::string& out, float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  PutU32(out, bits);
}

// Does no bounds check, like the two readers below: the caller must know that the bytes from at on
// are there.
std::uint16_t GetU16(std::string_view b, std::size_t at) {
  return LwobU16(b.data() + at);
}

std::uint32_t GetU32(std::string_view b, std::size_t at) {
  return LwobU32(b.data() + at);
}

float GetFloat(std::string_view b, std::size_t at) {
  return std::bit_cast<float>(GetU32(b, at));
}

// Appends a chunk with its header and the pad byte after odd data.
bool PutChunk(std::string& out, const char id[5], std::string_view data, std::string& error) {
  // One below the limit, so the longest data accepted has an even length and a pad byte can never
  // take the padded size past 32 bits.
  if (data.size() > kMaxChunk - 1) {
    error = std::string("the ") + id + " chunk is too large for an LWOB file";
    return false;
  }
  out.append(id, 4);
  // The length is that of the data before padding: 3 bytes of data are stored with length 3 but
  // take 8 + 3 + 1 = 12 bytes.
  PutU32(out, std::uint32_t(data.size()));
  out.append(data);
  if (data.size() % 2) out.push_back(char(0xFF));
  return true;
}

// Makes the narrowing casts in WriteLwob lossless: whatever passes here fits the 16-bit fields of
// a POLS record.
bool CheckPolygons(const LwobObject& object, std::string& error) {
  const std::size_t points = object.pointCount();
  const std::size_t surfaces = object.surfaceNames.size();
  for (std::size_t i = 0; i < object.polygons.size(); ++i) {
    const LwobPolygon& poly = object.polygons[i];
    auto which = [i] { return "polygon " + std::to_string(i); };
    // Subtracts instead of adding first and count, whose 32-bit sum could wrap: 4294967295 + 2
    // would come out as 1 and pass. It must also come before the loop below, as polygonPoints
    // gives an empty span for a bad run and there would be nothing left to test.
    if (poly.first > object.vertices.size() || poly.count > object.vertices.size() - poly.first) {
      error = which() + " runs past the " + std::to_string(object.vertices.size()) +
              " point numbers of the object";
      return false;
    }
    // The count is stored in 16 bits, where 65536 would turn into 0.
    if (poly.count == 0 || poly.count > 0xFFFF) {
      error = which() + " has " + std::to_string(poly.count) +
              " vertices; an LWOB polygon has 1 to 65535";
      return false;
    }
    for (std::uint16_t v : object.polygonPoints(i)) {
      // Point numbers count from 0: with 4 points, 3 passes and 4 does not.
      if (v >= points) {
        error = which() + " uses point " + std::to_string(v) + " of " + std::to_string(points);
        return false;
      }
    }
    // The test against 1 comes first so that a negative number never reaches the unsigned cast.
    // Above 0x7FFF the stored value would read back as negative, which marks a polygon with
    // details.
    if (poly.surface < 1 || std::size_t(poly.surface) > surfaces || poly.surface > 0x7FFF) {
      error = which() + " has surface " + std::to_string(poly.surface) + " of " +
              std::to_string(surfaces) + " named in SRFS";
      return false;
    }
  }
  return true;
}

// The POLS records, checked against the point count without storing anything: how many
// polygons and point numbers they hold. The message is made only on failure.
bool CheckPolygonData(std::string_view data, std::size_t pointCount, std::size_t& polygons,
                      std::size_t& vertices, std::vector<std::uint32_t>& starts,
                      std::string& error) {
  // The polygon count doubles as the number of the current record in the messages, so it rises
  // only once a record has passed whole.
  polygons = vertices = 0;
  starts.clear();
  auto which = [&polygons] { return "POLS polygon " + std::to_string(polygons); };
  std::size_t p = 0;
  while (p < data.size()) {
    if (data.size() - p < 2) {
      error = which() + " is cut off";
      return false;
    }
    starts.push_back(std::uint32_t(p));
    const std::size_t count = GetU16(data, p);
    p += 2;
    // Counts in 16-bit words: the point numbers plus one for the surface. A triangle needs 4
    // words, so with 6 bytes left 3 < 4 fails. After this test the reads up to the surface number
    // need no further checks.
    if ((data.size() - p) / 2 < count + 1) {
      error = which() + " runs past the end of its chunk";
      return false;
    }
    for (std::size_t k = 0; k < count; ++k, p += 2) {
      const std::uint16_t v = GetU16(data, p);
      if (v >= pointCount) {
        error = which() + " uses point " + std::to_string(v) + " but the file has " +
                std::to_string(pointCount);
        return false;
      }
    }
    const bool detail = std::int16_t(GetU16(data, p)) < 0;
    p += 2;
    if (detail) {
      // The detail polygons follow as ordinary records after their count.
      if (data.size() - p < 2) {
        error = which() + " lacks its detail count";
        return false;
      }
      // Only the detail count is stepped over; the outer loop then takes the detail records as
      // polygons of their own.
      p += 2;
    }
    vertices += count;
    ++polygons;
  }
  return true;
}

// The records CheckPolygonData passed, into the object's flat vertices and polygon records.
void StorePolygons(std::string_view data, LwobObject& out) {
  // Both arrays must already have the sizes CheckPolygonData counted, as the records are written
  // by index without growing them.
  std::size_t p = 0, polygon = 0, vertex = 0;
  while (p < data.size()) {
    const std::size_t count = GetU16(data, p);
    p += 2;
    LwobPolygon& poly = out.polygons[polygon++];
    poly.first = std::uint32_t(vertex);
    poly.count = std::uint32_t(count);
    for (std::size_t k = 0; k < count; ++k, p += 2) out.vertices[vertex++] = GetU16(data, p);
    // Sign-extended to 32 bits before the sign is taken off, so even -32768 becomes 32768 without
    // overflow.
    std::int32_t surface = std::int16_t(GetU16(data, p));
    p += 2;
    if (surface < 0) {
      p += 2;
      surface = -surface;
    }
    poly.surface = surface;
  }
}

bool ParseNames(std::string_view data, std::vector<std::string>& out, std::string& error) {
  std::size_t p = 0;
  while (p < data.size()) {
    const std::size_t zero = data.find('\0', p);
    if (zero == std::string_view::npos) {
      error = "SRFS name " + std::to_string(out.size()) + " has no terminating zero";
      return false;
    }
    out.emplace_back(data.substr(p, zero - p));
    p = zero + 1;
    // Offsets count from the start of the chunk, where every name begins at an even one: "ab" and
    // its zero end at 3, so the next name starts at 4. If the last pad byte is missing, p lands
    // past the end and the loop stops.
    if ((p % 2) != 0) ++p;  // names are padded to even length
  }
  return true;
}

}  // namespace

std::span<const std::uint16_t> LwobObject::polygonPoints(std::size_t i) const {
  const LwobPolygon& poly = polygons[i];
  // Keeps a hand-made or damaged record from giving a span outside vertices; i itself is not
  // checked.
  if (poly.first > vertices.size() || poly.count > vertices.size() - poly.first) return {};
  return {vertices.data() + poly.first, poly.count};
}

void LwobObject::addPolygon(std::span<const std::uint16_t> pointNumbers, std::int32_t surface) {
  // The record goes in before the point numbers, while vertices.size() is still the start of the
  // new run. Nothing is validated until WriteLwob. The span must not view this object's own
  // vertices, which the insert may move.
  polygons.push_back({std::uint32_t(vertices.size()), std::uint32_t(pointNumbers.size()), surface});
  vertices.insert(vertices.end(), pointNumbers.begin(), pointNumbers.end());
}

bool WriteLwob(const LwobObject& object, std::string& bytes, std::string& error) {
  if (object.points.size() % 3 != 0) {
    error = "the point data is not a whole number of points";
    return false;
  }
  if (!CheckPolygons(object, error)) return false;

  std::string body = "LWOB";
  std::string pnts;
  pnts.reserve(object.points.size() * 4);
  for (float f : object.points) PutFloat(pnts, f);
  if (!PutChunk(body, "PNTS", pnts, error)) return false;

  if (!object.polygons.empty()) {
    std::string srfs;
    for (const std::string& name : object.surfaceNames) {
      // A zero byte would split the name in two on reading and shift the surface numbers of all
      // names after it.
      if (name.find('\0') != std::string::npos) {
        error = "a surface name contains a zero byte";
        return false;
      }
      srfs += name;
      srfs.push_back('\0');
      if (srfs.size() % 2) srfs.push_back('\0');
    }
    if (!PutChunk(body, "SRFS", srfs, error)) return false;

    std::string pols;
    // Four bytes per polygon for count and surface, two per point number: a triangle takes 4 + 6 =
    // 10.
    pols.reserve(4 * object.polygons.size() + 2 * object.vertices.size());
    for (std::size_t i = 0; i < object.polygons.size(); ++i) {
      const LwobPolygon& poly = object.polygons[i];
      PutU16(pols, std::uint16_t(poly.count));
      for (std::uint16_t v : object.polygonPoints(i)) PutU16(pols, v);
      PutU16(pols, std::uint16_t(poly.surface));
    }
    if (!PutChunk(body, "POLS", pols, error)) return false;

    for (const std::string& chunk : object.surfaceChunks)
      if (!PutChunk(body, "SURF", chunk, error)) return false;
  }
  if (body.size() > kMaxChunk) {
    error = "the object is too large for an LWOB file";
    return false;
  }
  bytes.clear();
  bytes.reserve(body.size() + 8);
  bytes.append("FORM", 4);
  // Counts the form type and everything after it, but not these first 8 bytes: an object without
  // points or polygons has a body of 4 + 8 = 12 and a file of 20 bytes.
  PutU32(bytes, std::uint32_t(body.size()));
  bytes += body;
  return true;
}

bool ScanLwob(std::string_view bytes, LwobChunks& chunks, std::string& error) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "FORM") {
    error = "not an IFF file (no FORM header)";
    return false;
  }
  if (bytes.substr(8, 4) != "LWOB") {
    error = "not an LWOB object (form type '" + std::string(bytes.substr(8, 4)) + "')";
    return false;
  }
  const std::uint32_t formLength = GetU32(bytes, 4);
  // The length must cover at least the 4-byte form type and stay within the file. A shorter form
  // than the file is accepted, and the bytes after it are ignored.
  if (formLength < 4 || formLength > bytes.size() - 8) {
    error = "the FORM length " + std::to_string(formLength) + " does not match the " +
            std::to_string(bytes.size()) + " bytes of the file";
    return false;
  }
  const std::size_t end = 8 + std::size_t(formLength);

  LwobChunks found;
  bool seenPoints = false, seenNames = false, seenPolygons = false;
  std::size_t p = 12;
  while (p < end) {
    if (end - p < 8) {
      error = "a chunk header is cut off at byte " + std::to_string(p);
      return false;
    }
    const std::string_view id = bytes.substr(p, 4);
    const std::uint32_t length = GetU32(bytes, p + 4);
    // Compared with what is left after the 8-byte header, which the test above has shown to be
    // there, so the subtraction cannot wrap.
    if (length > end - p - 8) {
      error = "the " + std::string(id) + " chunk runs past the end of the form";
      return false;
    }
    const std::string_view data = bytes.substr(p + 8, length);
    // The pad byte after odd data may be missing at the very end.
    p += 8 + std::size_t(length) + (length % 2);

    bool duplicate = false;
    if (id == "PNTS") {
      duplicate = seenPoints;
      seenPoints = true;
      if (length % 12 != 0) {
        error = "the PNTS chunk holds " + std::to_string(length) + " bytes, not whole points";
        return false;
      }
      found.points = data;
    } else if (id == "SRFS") {
      duplicate = seenNames;
      seenNames = true;
      // A second SRFS would add to the first one's names before the duplicate test is reached, but
      // found is local and is dropped with them.
      if (!ParseNames(data, found.surfaceNames, error)) return false;
    } else if (id == "POLS") {
      duplicate = seenPolygons;
      seenPolygons = true;
      found.polygons = data;  // checked once the points are known, whatever the chunk order
    } else if (id == "SURF") {
      found.surfaceChunks.push_back(data);
    }
    if (duplicate) {
      error = "the file has more than one " + std::string(id) + " chunk";
      return false;
    }
  }
  // Without a POLS chunk the view is empty and passes with no polygons; without PNTS the point
  // count is 0, so any point number fails.
  if (!CheckPolygonData(found.polygons, found.pointCount(), found.polygonCount, found.vertexCount,
                        found.polygonStarts, error))
    return false;
  chunks = std::move(found);
  return true;
}

bool ReadLwob(std::string_view bytes, LwobObject& object, std::string& error) {
  // Everything is checked before the object is touched, which is then filled in place: on
  // failure it is left as it was, and a reused object keeps its memory from read to read.
  LwobChunks chunks;
  if (!ScanLwob(bytes, chunks, error)) return false;
  object.points.resize(chunks.points.size() / 4);
  for (std::size_t i = 0; i < object.points.size(); ++i)
    object.points[i] = GetFloat(chunks.points, 4 * i);
  object.vertices.resize(chunks.vertexCount);
  object.polygons.resize(chunks.polygonCount);
  // Needs the two resizes above, which give it exactly the room it fills.
  StorePolygons(chunks.polygons, object);
  object.surfaceNames = std::move(chunks.surfaceNames);
  // Copies the views into strings of the object's own, so the object does not depend on bytes
  // afterwards.
  object.surfaceChunks.assign(chunks.surfaceChunks.begin(), chunks.surfaceChunks.end());
  return true;
}

bool WriteLwobFile(const std::string& path, const LwobObject& object, std::string& error) {
  std::string bytes;
  // The bytes are complete before the path is touched, so an object that cannot be written leaves
  // an existing file alone.
  if (!WriteLwob(object, bytes, error)) return false;
  std::string why;
  if (!tq::ReplaceFile(path, bytes, tq::FileMode::Binary, why)) {
    error = "cannot write " + path + ": " + why;
    return false;
  }
  return true;
}

std::string MinimalSurfaceChunk(const std::string& name) {
  std::string chunk = name;
  chunk.push_back('\0');
  // "blue" with its zero is 5 bytes and gets a second one to make 6; "red" is 4 already.
  if (chunk.size() % 2) chunk.push_back('\0');
  return chunk;
}

std::string SurfaceChunkName(std::string_view chunk) {
  // Without a zero byte find gives npos, and the whole chunk is taken as the name.
  return std::string(chunk.substr(0, chunk.find('\0')));
}

std::vector<SurfaceSubChunk> SurfaceSubChunks(std::string_view chunk) {
  std::vector<SurfaceSubChunk> found;
  std::size_t at = chunk.find('\0');
  if (at == std::string_view::npos) return found;
  // Steps over the zero byte and a pad byte if needed: for "blue" the zero is at 4 and at becomes
  // 6, for "red" it is at 3 and becomes 4.
  at += 1 + (at + 1) % 2;
  while (at + 6 <= chunk.size()) {
    const std::size_t length = GetU16(chunk, at + 4);
    if (length > chunk.size() - at - 6) break;
    // Both are views into chunk, which has to outlive the result.
    found.push_back({chunk.substr(at, 4), chunk.substr(at + 6, length)});
    at += 6 + length + length % 2;
  }
  return found;
}

}  // namespace tqhost
