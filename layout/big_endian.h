// Big-endian byte order of the IFF files: numbers are byte-reversed as they are written
// and read, whatever the host's own order.
#pragma once

#include <bit>
#include <cstdint>

namespace tq {

inline void StoreU16BE(unsigned char* out, std::uint16_t v) {
  out[0] = static_cast<unsigned char>(v >> 8);
  out[1] = static_cast<unsigned char>(v);
}

inline void StoreU32BE(unsigned char* out, std::uint32_t v) {
  out[0] = static_cast<unsigned char>(v >> 24);
  out[1] = static_cast<unsigned char>(v >> 16);
  out[2] = static_cast<unsigned char>(v >> 8);
  out[3] = static_cast<unsigned char>(v);
}

inline void StoreF32BE(unsigned char* out, float v) {
  StoreU32BE(out, std::bit_cast<std::uint32_t>(v));
}

inline std::uint32_t LoadU32BE(const unsigned char* in) {
  return std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16 | std::uint32_t(in[2]) << 8 |
         std::uint32_t(in[3]);
}

}  // namespace tq
