// Big-endian byte order of the IFF files: numbers are byte-reversed as they are written
// and read, whatever the host's own order.
#pragma once

#include <bit>
#include <cstdint>

namespace tq {

// The value whose bytes in memory are v's in big-endian order.
constexpr std::uint16_t BigEndianU16(std::uint16_t v) {
  if constexpr (std::endian::native == std::endian::little) return std::uint16_t(v << 8 | v >> 8);
  return v;
}

constexpr std::uint32_t BigEndianU32(std::uint32_t w) {
  if constexpr (std::endian::native == std::endian::little)
    return w << 24 | (w & 0xFF00u) << 8 | (w >> 8 & 0xFF00u) | w >> 24;
  return w;
}

inline void StoreU32BE(unsigned char* out, std::uint32_t v) {
  out[0] = static_cast<unsigned char>(v >> 24);
  out[1] = static_cast<unsigned char>(v >> 16);
  out[2] = static_cast<unsigned char>(v >> 8);
  out[3] = static_cast<unsigned char>(v);
}

inline std::uint32_t LoadU32BE(const unsigned char* in) {
  return std::uint32_t(in[0]) << 24 | std::uint32_t(in[1]) << 16 | std::uint32_t(in[2]) << 8 |
         std::uint32_t(in[3]);
}

}  // namespace tq
