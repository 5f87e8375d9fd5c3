// LwobObject: the content of a LightWave object file of form type "LWOB", as the replacement
// host writes and reads it: points (three 32-bit floats each), polygons (16-bit point numbers
// and a 1-based surface number), the SRFS surface names and the raw bytes of every "SURF"
// chunk. All numbers are big-endian in the file.
//
// WriteLwob emits FORM "LWOB" with PNTS, then, only when there are polygons, SRFS, POLS and
// the SURF chunks in order; odd chunks get one pad byte counted in the FORM length only.
// ReadLwob never reads past a chunk or the end of the data: a damaged file gives false and a
// message, and the object is left as it was.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tqhost {

// A polygon of an LwobObject: a run of point numbers in the object's vertices, so reading a
// file makes no allocation per polygon.
struct LwobPolygon {
  std::uint32_t first = 0;   // index of its first point number in LwobObject::vertices
  std::uint32_t count = 0;   // a file holds 1 to 65535
  std::int32_t surface = 1;  // 1 = first name of SRFS; a file holds 1 to 32767
};

struct LwobObject {
  std::vector<float> points;            // x, y, z per point
  std::vector<std::uint16_t> vertices;  // the point numbers of every polygon, one after another
  std::vector<LwobPolygon> polygons;
  std::vector<std::string> surfaceNames;   // SRFS, in order
  std::vector<std::string> surfaceChunks;  // data of each SURF chunk, in file order

  std::size_t pointCount() const { return points.size() / 3; }
  // The point numbers of polygon i (empty where its run lies outside vertices).
  std::span<const std::uint16_t> polygonPoints(std::size_t i) const;
  void addPolygon(std::span<const std::uint16_t> pointNumbers, std::int32_t surface = 1);
  void addPolygon(std::initializer_list<std::uint16_t> pointNumbers, std::int32_t surface = 1) {
    addPolygon(std::span<const std::uint16_t>(pointNumbers.begin(), pointNumbers.size()), surface);
  }
};

// The file's bytes; false with a message when the object cannot be written as LWOB (a polygon
// with no or more than 65535 vertices, or whose run lies outside vertices, or a point number
// beyond the points, a surface name
// containing a zero byte, a chunk larger than 32 bits can count).
bool WriteLwob(const LwobObject& object, std::string& bytes, std::string& error);

// The largest object file read by name: 65536 points (768 KiB) and polygons of 16-bit point
// numbers leave room to spare, and a frame's object is far smaller.
inline constexpr std::size_t kMaxObjectFileBytes = 64u << 20;

// The big-endian numbers of an LWOB file at p: one load and, on a little-endian machine, a
// byte swap the compiler makes one instruction, as a frame's file is read back every frame.
inline std::uint16_t LwobU16(const void* p) {
  std::uint16_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little) v = std::uint16_t((v >> 8) | (v << 8));
  return v;
}

inline std::uint32_t LwobU32(const void* p) {
  std::uint32_t v = 0;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::little)
    v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  return v;
}

// One polygon record of checked POLS data: its point numbers where they stand in the file.
struct LwobPolygonRecord {
  std::size_t count = 0;                  // point numbers of the polygon
  const unsigned char* points = nullptr;  // count big-endian 16-bit point numbers
  std::int32_t surface = 1;               // 1-based; a detail polygon's sign taken off
  std::size_t point(std::size_t k) const { return LwobU16(points + 2 * k); }
};

// The chunks of an LWOB file where they stand in its bytes (which must outlive it), found and
// checked as ReadLwob checks them, without converting or copying a point or a polygon.
struct LwobChunks {
  std::string_view points;    // PNTS data: three big-endian floats per point
  std::string_view polygons;  // POLS data, every record checked against the points
  std::size_t polygonCount = 0;
  std::size_t vertexCount = 0;  // point numbers of all polygons together
  // Where each polygon's record starts in polygons: the records can then be read in any
  // order, and none waits for the one before it to be read.
  std::vector<std::uint32_t> polygonStarts;
  std::vector<std::string> surfaceNames;
  std::vector<std::string_view> surfaceChunks;
  std::size_t pointCount() const { return points.size() / 12; }
  // Polygon i (below polygonCount), inline: a render reads every polygon of every frame file.
  LwobPolygonRecord polygon(std::size_t i) const {
    const auto* at = reinterpret_cast<const unsigned char*>(polygons.data()) + polygonStarts[i];
    LwobPolygonRecord r;
    r.count = LwobU16(at);
    r.points = at + 2;
    const auto surface = std::int16_t(LwobU16(r.points + 2 * r.count));
    r.surface = surface < 0 ? -std::int32_t(surface) : surface;
    return r;
  }
};

bool ScanLwob(std::string_view bytes, LwobChunks& chunks, std::string& error);

// Whether point number point (below LwobChunks::pointCount()) of PNTS data lies at the origin:
// plus or minus zero in each coordinate, as comparing the floats with 0 would find.
inline bool LwobPointAtOrigin(std::string_view points, std::size_t point) {
  std::uint32_t w[3];
  std::memcpy(w, points.data() + 12 * point, sizeof w);
  // Every bit but the signs: in the file each coordinate's sign is the top bit of its first
  // byte, which a little-endian load puts at bit 7.
  const std::uint32_t magnitude =
      std::endian::native == std::endian::little ? 0xFFFFFF7Fu : 0x7FFFFFFFu;
  return ((w[0] | w[1] | w[2]) & magnitude) == 0;
}

// The coordinates of point number point (below LwobChunks::pointCount()) of PNTS data.
inline void LwobPointCoordinates(std::string_view points, std::size_t point, float xyz[3]) {
  for (std::size_t i = 0; i < 3; ++i)
    xyz[i] = std::bit_cast<float>(LwobU32(points.data() + 12 * point + 4 * i));
}

// Parses the bytes of an LWOB file (no message is made unless it fails). Unknown chunks are
// skipped. Detail polygons (those after
// a negative surface number) are read as ordinary polygons with the positive surface number.
bool ReadLwob(std::string_view bytes, LwobObject& object, std::string& error);

// WriteLwob into a file, replaced only when complete; the message names the file.
bool WriteLwobFile(const std::string& path, const LwobObject& object, std::string& error);

// A SURF chunk naming the surface and describing nothing else: the name, a zero byte, and one
// more zero byte when that length is odd.
std::string MinimalSurfaceChunk(const std::string& name);
// The surface name at the start of a SURF chunk's data (up to the first zero byte).
std::string SurfaceChunkName(std::string_view chunk);

// One sub-chunk of a SURF chunk's description: a four-character id and its data.
struct SurfaceSubChunk {
  std::string_view id;
  std::string_view data;
};
// The sub-chunks after the name (the name, its zero byte, padded to even), each a
// four-character id, a 16-bit length and the data, padded to even; they end where the chunk
// ends or before the first one that runs past it. None without a zero byte ending the name.
std::vector<SurfaceSubChunk> SurfaceSubChunks(std::string_view chunk);

}  // namespace tqhost
