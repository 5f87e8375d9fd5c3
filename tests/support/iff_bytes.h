// Small byte-level helpers for the tests: big-endian IFF chunks built and walked by hand, so
// that the object files are checked independently of the readers under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tqtest {

inline void PutU16(std::string& out, std::uint16_t v) {
  out.push_back(char(v >> 8));
  out.push_back(char(v & 0xFF));
}

inline void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

inline std::uint32_t U32At(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | std::uint8_t(b[at + i]);
  return v;
}

inline std::uint16_t U16At(const std::string& b, std::size_t at) {
  return std::uint16_t((std::uint8_t(b[at]) << 8) | std::uint8_t(b[at + 1]));
}

// A chunk with its header and, after odd data, the given pad byte.
inline std::string Chunk(const std::string& id, const std::string& data, char pad = char(0xFF)) {
  std::string out = id.substr(0, 4);
  PutU32(out, std::uint32_t(data.size()));
  out += data;
  if (data.size() % 2) out.push_back(pad);
  return out;
}

inline std::string Form(const std::string& type, const std::string& chunks) {
  std::string out = "FORM";
  PutU32(out, std::uint32_t(4 + chunks.size()));
  return out + type + chunks;
}

struct RawChunk {
  std::string id;
  std::uint32_t length = 0;
  std::string data;
  std::size_t offset = 0;  // of the chunk header in the file
  int pad = -1;            // the pad byte after odd data, -1 when none
};

// The chunks of a FORM file, walked strictly: false when any length runs past the end, the
// FORM length is not the file's size minus 8, or a pad byte is missing.
inline bool WalkForm(const std::string& file, std::string& type, std::vector<RawChunk>& out) {
  out.clear();
  if (file.size() < 12 || file.compare(0, 4, "FORM") != 0) return false;
  if (U32At(file, 4) != file.size() - 8) return false;
  type = file.substr(8, 4);
  std::size_t at = 12;
  while (at < file.size()) {
    if (file.size() - at < 8) return false;
    RawChunk c;
    c.offset = at;
    c.id = file.substr(at, 4);
    c.length = U32At(file, at + 4);
    if (c.length > file.size() - at - 8) return false;
    c.data = file.substr(at + 8, c.length);
    at += 8 + c.length;
    if (c.length % 2) {
      if (at >= file.size()) return false;
      c.pad = std::uint8_t(file[at]);
      ++at;
    }
    out.push_back(std::move(c));
  }
  return true;
}

}  // namespace tqtest
