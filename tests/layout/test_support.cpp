/*
 * Gives the layout tests a temporary working folder, whole-file reading and writing, and two
 * opposite ways to handle object files. In one direction U16, U32 and F32 make big-endian bytes
 * that Chunk and Form wrap into the exact file a test expects. In the other, ParseLwob takes a
 * finished file apart, checks its lengths, padding and numbering, and returns the points, names
 * and polygons. Relative paths in the file helpers depend on the current folder, so a
 * ScopedWorkDir has to exist before a test writes through them.
 */
#include "test_support.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tqtest {

ScopedWorkDir::ScopedWorkDir() {
  // Kept before the folder changes, because the destructor needs it to go back.
  previous_ = std::filesystem::current_path().string();
  std::random_device random;
  // create_directory returns false when the folder already exists. The loop then tries another
  // number, so a folder left by another run is never taken over and later deleted.
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const auto candidate =
        std::filesystem::temp_directory_path() / ("tq-layout-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) path_ = candidate.string();
  }
  // Going on without a folder of its own would let a test write into the folder it was started
  // from.
  if (path_.empty()) std::abort();
  std::filesystem::current_path(path_);
}

ScopedWorkDir::~ScopedWorkDir() {
  // Leaves the folder before removing it. The error code keeps a failed removal from throwing out
  // of a destructor.
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool FileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

// A file that cannot be opened gives an empty string, the same as an empty file; FileExists tells
// the two apart.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string U16(std::uint16_t v) {
  // High byte first whatever the machine's own order: 0x1234 becomes 12 34.
  return std::string{char(v >> 8), char(v & 0xFF)};
}

std::string U32(std::uint32_t v) {
  return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

std::string F32(float v) {
  // Takes the float's bits unchanged and then orders them like any number, so 1.0f becomes 3F 80
  // 00 00.
  return U32(std::bit_cast<std::uint32_t>(v));
}

std::string Chunk(const std::string& id, const std::string& data) {
  // The length is that of the data alone. "abc" gives length 3 but 12 bytes in all, with the pad
  // added afterwards.
  std::string out = id + U32(std::uint32_t(data.size())) + data;
  if (data.size() % 2) out += char(0xFF);
  return out;
}

std::string Form(const std::string& type, const std::string& chunks) {
  // The length covers the 4-byte type and all chunks with their pads, so one 20-byte chunk gives
  // 24.
  return "FORM" + U32(std::uint32_t(4 + chunks.size())) + type + chunks;
}

namespace {

std::uint32_t GetU32(const std::string& s, std::size_t at) {
  // Each byte goes through uint8_t first, because a signed char of 0xFF would widen to 0xFFFFFFFF
  // and spoil the higher bytes. The caller makes sure that four bytes are there.
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

std::uint16_t GetU16(const std::string& s, std::size_t at) {
  return std::uint16_t(std::uint8_t(s[at]) << 8 | std::uint8_t(s[at + 1]));
}

}  // namespace

LwobObject ParseLwob(const std::string& bytes) {
  LwobObject obj;
  // The failed result keeps what was read up to that point, so a test must check valid before it
  // uses the rest.
  auto fail = [&obj](const std::string& why) {
    obj.valid = false;
    obj.error = why;
    return obj;
  };
  // The size is tested first, so the id and length reads after it stay inside the file.
  if (bytes.size() < 12 || bytes.compare(0, 4, "FORM") != 0 || bytes.compare(8, 4, "LWOB") != 0)
    return fail("not FORM/LWOB");
  if (GetU32(bytes, 4) != bytes.size() - 8) return fail("FORM length does not match the file");
  std::size_t pos = 12;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < 8) return fail("truncated chunk header");
    const std::string id = bytes.substr(pos, 4);
    const std::size_t length = GetU32(bytes, pos + 4);
    pos += 8;
    // Compared with the bytes that remain, not as pos + length, so a huge length cannot wrap
    // round.
    if (length > bytes.size() - pos) return fail("chunk " + id + " runs past the end");
    const std::string data = bytes.substr(pos, length);
    pos += length;
    if (length % 2) {
      // The pad is required after the last chunk too, and its value is checked, not just skipped.
      if (pos >= bytes.size() || std::uint8_t(bytes[pos]) != 0xFF) return fail("missing 0xFF pad");
      ++pos;
    }
    obj.chunkOrder.push_back(id);
    if (id == "PNTS") {
      // Each point is three 4-byte floats. The check also keeps the loop below from reading past
      // the data.
      if (length % 12) return fail("PNTS length not a multiple of 12");
      for (std::size_t i = 0; i < length; i += 4)
        obj.points.push_back(std::bit_cast<float>(GetU32(data, i)));
    } else if (id == "SRFS") {
      std::size_t i = 0;
      while (i < data.size()) {
        const std::size_t end = data.find('\0', i);
        if (end == std::string::npos) return fail("SRFS name without terminator");
        obj.surfaceNames.push_back(data.substr(i, end - i));
        i = end + 1;
        // Name and terminator together must be even: "Ab" takes 3 bytes and needs one more zero,
        // "Default" takes 8 and needs none.
        if ((obj.surfaceNames.back().size() + 1) % 2) {
          if (i >= data.size() || data[i] != '\0') return fail("SRFS name not padded to even");
          ++i;
        }
      }
    } else if (id == "POLS") {
      std::size_t i = 0;
      while (i < data.size()) {
        if (data.size() - i < 2) return fail("POLS truncated");
        const std::uint16_t n = GetU16(data, i);
        i += 2;
        // After the count come n vertex numbers and a surface number of two bytes each, so a
        // two-vertex polygon needs 6 more bytes.
        if (data.size() - i < 2u * n + 2u) return fail("POLS polygon truncated");
        LwobPolygon poly;
        for (std::uint16_t k = 0; k < n; ++k, i += 2) poly.vertices.push_back(GetU16(data, i));
        // Read as signed, so 0xFFFF becomes -1 and is refused by the range check at the end.
        poly.surface = std::int16_t(GetU16(data, i));
        i += 2;
        obj.polygons.push_back(poly);
      }
    } else if (id == "SURF") {
      obj.surfChunks.push_back(data);
    }
  }
  // Checked only after the last chunk, when the points and names are complete, so the result does
  // not depend on the order of the chunks.
  for (const LwobPolygon& p : obj.polygons) {
    for (std::uint16_t v : p.vertices)
      if (v >= obj.pointCount()) return fail("polygon vertex past the last point");
    // With no surface at all SRFS is empty and every polygon keeps surface 1.
    const std::size_t surfaces = obj.surfaceNames.empty() ? 1 : obj.surfaceNames.size();
    if (p.surface < 1 || std::size_t(p.surface) > surfaces)
      return fail("polygon surface number outside SRFS");
  }
  obj.valid = true;
  return obj;
}

}  // namespace tqtest
