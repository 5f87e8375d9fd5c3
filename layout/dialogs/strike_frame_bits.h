// Reading and writing single frames of a strike-frame set. Frames outside 0 ... 2007 have
// no bit: they read as never struck and writing them changes nothing.
#pragma once

#include <cstdint>

#include "target_entry.h"

namespace tq {

inline bool HasStrikeBit(std::int64_t frame) {
  return frame >= 0 && frame < kStrikeFrameCount;
}

inline bool StrikeBit(const StrikeFrameSet& frames, std::int64_t frame) {
  if (!HasStrikeBit(frame)) return false;
  return (frames[std::size_t(frame / 8)] >> (frame % 8)) & 1u;
}

inline void SetStrikeBit(StrikeFrameSet& frames, std::int64_t frame, bool set) {
  if (!HasStrikeBit(frame)) return;
  const auto mask = std::uint8_t(1u << (frame % 8));
  std::uint8_t& byte = frames[std::size_t(frame / 8)];
  byte = set ? std::uint8_t(byte | mask) : std::uint8_t(byte & ~mask);
}

}  // namespace tq
